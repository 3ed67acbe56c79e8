// The web worker: one thread driving a libcurl multi handle, woken for new requests and cancellations.
#include "engine/web/web_core.hpp"

#include <curl/curl.h>

#include <mutex>

#include "engine/web/curl_transfer.hpp"

namespace engine::web_detail {
namespace {

// Moves each accepted request from the locked incoming queue to the worker's own active list, and
// from there to a published result. A pass of run() takes the queue, starts transfers, drops
// cancelled ones, lets curl work, collects what finished and then sleeps until there is activity,
// a wake or a time-out. Only the queue and the stop flags need the mutex, since the active list
// belongs to the worker alone. The pending count rises in submit() and falls once a request's
// result is out.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* asMulti(void* m) {
    return static_cast<CURLM*>(m);
}

// The longest the worker sleeps when nothing happens; curl shortens it for its own time-outs.
constexpr int idleWaitMs = 1000;

} // namespace

WebCore::WebCore() {
    globalInit();
    multi = curl_multi_init();
}

WebCore::~WebCore() {
    stop();
    if (multi) curl_multi_cleanup(asMulti(multi));
}

void WebCore::submit(std::shared_ptr<RequestState> request) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!stopping && multi) {
            // Counted before the worker can take the request, so its decrement cannot come first.
            pending.fetch_add(1, std::memory_order_acq_rel);
            incoming.push_back(std::move(request));
            if (!worker.joinable()) worker = std::thread([this] { run(); });
            // Null marks the request as accepted; one still held here is refused below.
            request = nullptr;
        }
    }
    if (request) {
        request->finish(WebError::Cancelled, multi ? "cancelled: the web client has shut down"
                                                   : "transfer failed: libcurl could not start");
        return;
    }
    wake();
}

void WebCore::wake() {
    if (multi) curl_multi_wakeup(asMulti(multi));
}

void WebCore::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopped) return;
        // Set under the lock, so no later submit() can add to the queue or start the thread. That
        // is why the queue is emptied below without locking.
        stopping = stopped = true;
    }
    wake();
    // Not joinable when no request ever started the thread.
    if (worker.joinable()) worker.join();
    // Whatever was handed in after the worker's last look is cancelled here.
    for (auto& r : incoming) r->finish(WebError::Cancelled, "cancelled: the web client has shut down");
    pending.store(0, std::memory_order_release);
    incoming.clear();
}

void WebCore::run() {
    std::vector<std::shared_ptr<RequestState>> fresh;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) break;
            fresh.swap(incoming);
        }
        startQueued(fresh);
        // Comes after the start, so a request cancelled while queued is dropped before curl does
        // any work on it.
        dropCancelled();
        int running = 0;
        curl_multi_perform(asMulti(multi), &running);
        collectFinished();
        // A wake sent before this call is not lost: curl remembers it and the poll returns at
        // once.
        curl_multi_poll(asMulti(multi), nullptr, 0, idleWaitMs, nullptr);
    }
    while (!active.empty())
        finishActive(active.size() - 1, WebError::Cancelled, "cancelled: the web client has shut down");
}

void WebCore::startQueued(std::vector<std::shared_ptr<RequestState>>& fresh) {
    for (auto& state : fresh) {
        // On the heap, so its address stays the same when the active list grows or shifts.
        auto scratch = std::make_unique<TransferScratch>();
        CURL* easy = makeTransfer(*state, *scratch);
        if (!easy || curl_multi_add_handle(asMulti(multi), easy) != CURLM_OK) {
            // The handle never reached the active list, so it is freed and the request counted off
            // here, not in finishActive().
            if (easy) curl_easy_cleanup(easy);
            state->finish(WebError::Other, "transfer failed: libcurl could not start the request");
            pending.fetch_sub(1, std::memory_order_acq_rel);
            continue;
        }
        active.push_back({std::move(state), easy, std::move(scratch)});
    }
    fresh.clear();
}

void WebCore::dropCancelled() {
    // Backwards, because finishActive() erases: removing 1 of 0, 1, 2 moves the old 2 into its
    // place, which has already been looked at.
    for (std::size_t i = active.size(); i-- > 0;)
        if (active[i].state->cancelRequested.load(std::memory_order_acquire))
            finishActive(i, WebError::Cancelled, "cancelled");
}

void WebCore::collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(asMulti(multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (std::size_t i = 0; i < active.size(); ++i) {
            if (active[i].easy != msg->easy_handle) continue;
            // Handle and result are copied out, since the message is no longer valid once
            // finishActive() removes the handle.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            long status = 0, osErrno = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
            RequestState& state = *active[i].state;
            const TransferScratch& scratch = *active[i].scratch;
            // Must be written before finishActive() publishes the state, as the caller may read it
            // from then on.
            state.status = static_cast<int>(status);
            const WebError error =
                classifyTransfer(code, osErrno, status, scratch.overCap, state.connectOnly);
            finishActive(i, error, describeTransfer(error, state, scratch, code));
            break;
        }
    }
}

void WebCore::finishActive(std::size_t index, WebError error, std::string text) {
    // The local keeps the scratch alive until curl has let go of the handle, which must leave the
    // multi handle before it is freed.
    Active a = std::move(active[index]);
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
    curl_multi_remove_handle(asMulti(multi), a.easy);
    curl_easy_cleanup(a.easy);
    // Published before the count drops, so that whoever sees no request in flight sees every result.
    a.state->finish(error, std::move(text));
    pending.fetch_sub(1, std::memory_order_acq_rel);
}

} // namespace engine::web_detail

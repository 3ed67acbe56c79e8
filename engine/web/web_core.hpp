// WebCore: the web client's worker thread and its libcurl multi handle; requests go in, results come out.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/web/http_request.hpp"

namespace engine::web_detail {

struct TransferScratch;

// Runs every transfer on one thread, never on the caller's: look-ups, connections and TLS handshakes all
// wait there. The thread starts with the first request.
class WebCore {
public:
    WebCore();
    ~WebCore();
    WebCore(const WebCore&) = delete;
    WebCore& operator=(const WebCore&) = delete;

    // Hands a request to the worker; after stop() it ends as Cancelled at once.
    void submit(std::shared_ptr<RequestState> request);
    // Interrupts the worker's wait so that it sees new requests and cancellations; any thread.
    void wake();
    // Cancels whatever still runs and joins the worker. Returns promptly: look-ups in flight are
    // abandoned, not waited for.
    void stop();

    // Requests accepted and not yet finished; for tests.
    int inFlight() const { return pending.load(std::memory_order_acquire); }

private:
    void run();
    void startQueued(std::vector<std::shared_ptr<RequestState>>& fresh);
    void dropCancelled();
    void collectFinished();
    void finishActive(std::size_t index, WebError error, std::string text);

    void* multi = nullptr; // CURLM*, used by the worker only (and curl_multi_wakeup, which any thread may)
    std::thread worker;
    std::mutex mutex; // guards `incoming` and `stopping`
    std::vector<std::shared_ptr<RequestState>> incoming;
    bool stopping = false;
    bool stopped = false;
    std::atomic<int> pending{0};

    struct Active {
        std::shared_ptr<RequestState> state;
        void* easy; // CURL*
        std::unique_ptr<TransferScratch> scratch;
    };
    std::vector<Active> active; // worker only
};

} // namespace engine::web_detail

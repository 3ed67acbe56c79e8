// leaderBoard: registration, progress reports and the ranking order of the race table.
#include "game/race/leaderBoard.hpp"

namespace game {

std::map<std::int32_t, playerStats> leaderBoard::lb;
std::int32_t leaderBoard::carRegistered = -1;

namespace {

constexpr std::string_view kPlaceTexts[4] = {"1st", "2nd ", "3rd", "4th"};

// True when entry a ranks before entry b: the stable descending sort over registration order.
bool ranksBefore(std::int32_t regoA, const playerStats& a, std::int32_t regoB, const playerStats& b) {
    if (a.position != b.position) return a.position > b.position;
    if (a.time != b.time) return a.time < b.time;
    return regoA < regoB;
}

} // namespace

void leaderBoard::reset() {
    lb.clear();
    carRegistered = -1;
}

std::int32_t leaderBoard::RegisterCar(std::string name) {
    ++carRegistered;
    lb.insert_or_assign(carRegistered, playerStats(std::move(name), 0, 0.0f));
    return carRegistered;
}

void leaderBoard::setPosition(std::int32_t rego, std::int32_t lap, std::int32_t checkPoint, float time) {
    auto it = lb.find(rego);
    if (it == lb.end()) return;
    it->second.position = lap * 1000 + checkPoint;
    it->second.time = time;
}

// Counting the entries that rank before this one gives its index in the sorted order without sorting:
// with the few cars of a race this is as cheap as a sort and needs no scratch list.
std::size_t leaderBoard::rankOf(std::int32_t rego, const playerStats& stats) {
    std::size_t rank = 0;
    for (const auto& [otherRego, other] : lb)
        if (otherRego != rego && ranksBefore(otherRego, other, rego, stats)) ++rank;
    return rank;
}

std::string_view leaderBoard::getPosition(std::int32_t rego) {
    auto it = lb.find(rego);
    if (it == lb.end()) return "unKnown";
    std::size_t rank = rankOf(rego, it->second);
    return rank < 4 ? kPlaceTexts[rank] : std::string_view("unKnown");
}

void leaderBoard::getPlaces(std::vector<std::string>& into) {
    into.resize(lb.size());
    for (const auto& [rego, stats] : lb) into[rankOf(rego, stats)].assign(stats.name);
}

std::vector<std::string> leaderBoard::getPlaces() {
    std::vector<std::string> places;
    places.reserve(lb.size());
    getPlaces(places);
    return places;
}

} // namespace game

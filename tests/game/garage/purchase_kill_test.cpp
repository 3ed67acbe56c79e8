// A purchase killed part way, many times over: the file never holds a car without its price paid, nor the
// price paid without the car.
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/profile.hpp"
#include "game/scenes/car_catalog.hpp"
#include "garage_fixture.hpp"

using namespace garagetest;

namespace {

namespace fs = std::filesystem;

constexpr int kStartCoins = 5000000;

struct PurchaseKill : GarageFixture {
    PurchaseKill() {
        std::string pattern = (fs::temp_directory_path() / "kestrune-purchase-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        dir = pattern;
        path = (fs::path(dir) / "profile.db").string();
    }
    ~PurchaseKill() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // In the child: the real showroom on the file, buying every car for sale and handing each back (the
    // refund a transaction of its own), until it is killed.
    [[noreturn]] void shopUntilKilled(int ready) {
        auto file = engine::Profile::open(path, rt.log());
        if (!file->isPersistent()) _exit(3);
        rt.provide<engine::Profile>(file.get());
        open(SceneId::Garage);
        game::changeCar& s = showroom();
        // The parent's clock starts once the shopping runs: on a loaded machine opening the file and the
        // showroom can take longer than every delay it draws.
        bool told = false;
        for (;;) {
            for (int car = 2; car < 19; ++car) {
                s.currentCar = car;
                s.buyCars();
                if (file->getInt(game::keys::cars[static_cast<std::size_t>(car)]) != 1) _exit(5);
                engine::Profile::Transaction refund(*file);
                file->setInt(game::keys::cars[static_cast<std::size_t>(car)], 0);
                file->setInt(game::keys::coins, file->getInt(game::keys::coins) + s.priceOf(car));
                refund.commit();
                if (!told) {
                    const char go = 1;
                    if (write(ready, &go, 1) != 1) _exit(4);
                    told = true;
                }
            }
        }
    }

    std::string dir;
    std::string path;
};

} // namespace

TEST_F(PurchaseKill, AKilledPurchaseLeavesTheCarAndItsPriceTogetherOrNeither) {
    const game::CarCatalog catalog = game::loadCarCatalog(game::defaultCarCatalogPath());
    ASSERT_TRUE(catalog.ok) << catalog.error;
    std::mt19937 pick(12);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int killedWithACarBought = 0;
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        for (const char* end : {"", "-wal", "-shm"}) fs::remove(path + end);
        {
            auto file = engine::Profile::open(path, rt.log());
            file->setInt(game::keys::isgiven, 2);
            file->setInt(game::keys::conti, 1);
            file->setInt(game::keys::coins, kStartCoins);
        }
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            shopUntilKilled(ready[1]);
        }
        close(ready[1]);
        char go = 0;
        const bool opened = read(ready[0], &go, 1) == 1;
        close(ready[0]);
        if (opened) usleep(static_cast<useconds_t>(delayMicroseconds(pick)));
        kill(child, SIGKILL); // whatever happened, no child outlives its round
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(opened) << "the child could not open the showroom: exit " << WEXITSTATUS(status);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

        auto file = engine::Profile::open(path, rt.log());
        ASSERT_TRUE(file->isPersistent());
        int paidFor = 0;
        int owned = 0;
        for (int car = 2; car < 19; ++car) {
            if (file->getInt(game::keys::cars[static_cast<std::size_t>(car)]) != 1) continue;
            paidFor += catalog.cars[static_cast<std::size_t>(car)].price;
            ++owned;
        }
        EXPECT_EQ(file->getInt(game::keys::coins) + paidFor, kStartCoins)
            << owned << " cars owned and " << file->getInt(game::keys::coins) << " coins left";
        EXPECT_LE(owned, 1) << "each purchase is handed back before the next";
        if (owned > 0) ++killedWithACarBought;
    }
    EXPECT_GT(killedWithACarBought, 0) << "no kill landed between a purchase and its refund";
    EXPECT_TRUE(linesStarting("Profile file").empty()) << "no kill left a damaged file";
}

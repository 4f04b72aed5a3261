/*
 * Checks two shuffles by their statistics, and list copying by value. Frequencies runs a shuffle
 * many times from the same start and turns the resulting orders into shares, which the tests
 * compare with exact probabilities within a tolerance.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "toolkit/extensions/Collections.h"
#include "toolkit/extensions/ListExtension.h"

using namespace toolkit;

namespace {

using Order = std::vector<int>;

// Orders that never came up have no entry, so the size of the result tells how many distinct
// orders occurred.
std::map<Order, double> Frequencies(void (*shuffle)(Order&), const Order& start, int runs) {
    std::map<Order, int> counts;
    for (int i = 0; i < runs; ++i) {
        Order list = start;
        shuffle(list);
        ++counts[list];
    }
    std::map<Order, double> out;
    for (auto& [order, count] : counts) out[order] = static_cast<double>(count) / runs;
    return out;
}

TEST(ShuffleTest, ListExtensionDrawsFromTheWholeListAtEveryStep) {
    engine::Engine::Reset();
    engine::Random::Seed(20240601);
    auto freq = Frequencies([](Order& l) { ListExtension::Shuffle(l); }, {1, 2, 3}, 90000);
    // These are the shares of two swaps that each pick from all three places, nine equally likely
    // paths. Swapping the last place and then the middle one reaches 1 2 3 in two ways but 2 1 3
    // in one. An even shuffle would give 1/6 each and fail here.
    const double two = 2.0 / 9, one = 1.0 / 9;
    const std::map<Order, double> expected{{{1, 2, 3}, two}, {{1, 3, 2}, two}, {{3, 1, 2}, two},
                                           {{2, 1, 3}, one}, {{2, 3, 1}, one}, {{3, 2, 1}, one}};
    // Comes first because freq[order] would quietly add a zero for a missing order.
    ASSERT_EQ(freq.size(), expected.size());
    for (auto& [order, p] : expected) EXPECT_NEAR(freq[order], p, 0.01) << order[0] << order[1] << order[2];
}

TEST(ShuffleTest, CollectionsIsUniform) {
    // No seed is set in this test, so the tolerances have to absorb chance; they are more than
    // five standard deviations wide.
    auto pairs = Frequencies([](Order& l) { Collections::Shuffle(l); }, {1, 2}, 20000);
    EXPECT_NEAR(pairs[(Order{1, 2})], 0.5, 0.02);
    EXPECT_NEAR(pairs[(Order{2, 1})], 0.5, 0.02);
    auto triples = Frequencies([](Order& l) { Collections::Shuffle(l); }, {1, 2, 3}, 60000);
    ASSERT_EQ(triples.size(), 6u);
    for (auto& [order, p] : triples) EXPECT_NEAR(p, 1.0 / 6, 0.01);
}

// Shuffles in quick succession must differ: a generator seeded from the clock on every call
// repeats itself within one clock tick.
TEST(ShuffleTest, CollectionsCallsInOneInstantDiffer) {
    // Ten elements have 3,628,800 orders, so two equal neighbours among 1000 shuffles are very
    // unlikely by chance.
    Order start(10);
    std::iota(start.begin(), start.end(), 0);
    Order previous = start;
    int repeats = 0;
    for (int i = 0; i < 1000; ++i) {
        Order list = start;
        Collections::Shuffle(list);
        if (list == previous) ++repeats;
        previous = list;
    }
    EXPECT_LE(repeats, 2);
}

TEST(ShuffleTest, ShortListsStayAndCopyIsIndependent) {
    // With no element or just one there is nothing to swap, and both shuffles must cope with that.
    for (Order list : {Order{}, Order{7}}) {
        Order a = list, b = list;
        Collections::Shuffle(a);
        ListExtension::Shuffle(b);
        EXPECT_EQ(a, list);
        EXPECT_EQ(b, list);
    }
    Order source{1, 2, 3};
    Order copy = ListExtension::Copy(source);
    copy[0] = 9;
    EXPECT_EQ(source, (Order{1, 2, 3}));
    EXPECT_EQ(copy, (Order{9, 2, 3}));
}

}  // namespace

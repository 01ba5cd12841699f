/*
 * Checks the order in which an event calls its listeners and what happens when the list changes,
 * between raises and in the middle of one. Recorder objects share one log and write their name and
 * the raised value, so comparing the log shows who ran, in what order and in which raise.
 */
#include "common/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ostrelle::Common::Event;

namespace {

// The listeners that change the list need event set, and RemoveOther and AddOther also need other;
// On and Other use only the log and the name.
struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    Event<int>* event = nullptr;
    Recorder* other = nullptr;

    void On(int v) { log->push_back(name + std::to_string(v)); }
    // The apostrophe tells this listener's entries from those of On on the same object.
    void Other(int v) { log->push_back(name + "'" + std::to_string(v)); }
    void RemoveSelf(int v) {
        On(v);
        event->Remove<&Recorder::RemoveSelf>(this);
    }
    void RemoveOther(int v) {
        On(v);
        event->Remove<&Recorder::On>(other);
    }
    void AddOther(int v) {
        On(v);
        event->Add<&Recorder::On>(other);
    }
};

TEST(Event, ListenersRunInOrderAddedAndRemoveFindsTheExactPair) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Add<&Recorder::On>(&a);
    e.Add<&Recorder::On>(&b);
    e.Add<&Recorder::Other>(&a);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a'1"}));

    log.clear();
    e.Remove<&Recorder::On>(&a);  // a's other listener stays
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "a'2"}));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, RaiseOnEmptyDoesNothingAndRemovingUnknownIsHarmless) {
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    Event<int> e;
    e.Raise(1);
    e.Remove<&Recorder::On>(&a);
    EXPECT_TRUE(e.Empty());
    EXPECT_TRUE(log.empty());
}

TEST(Event, ChangesDuringARaise) {
    std::vector<std::string> log;
    Event<int> e;
    Recorder victim{&log, "v"};
    Recorder remover{&log, "r", &e, &victim};
    Recorder self{&log, "s", &e};
    Recorder added{&log, "n"};
    Recorder adder{&log, "d", &e, &added};

    // A listener removed during a raise is skipped at once; one added waits for the next raise.
    e.Add<&Recorder::RemoveOther>(&remover);
    e.Add<&Recorder::On>(&victim);
    e.Add<&Recorder::RemoveSelf>(&self);
    e.Add<&Recorder::AddOther>(&adder);
    e.Raise(1);
    // v1 is missing because the remover ran before the victim; d1 shows that self's removal did
    // not make the raise skip the next listener.
    EXPECT_EQ(log, (std::vector<std::string>{"r1", "s1", "d1"}));

    log.clear();
    // Taken out first, or the second raise would add the same listener again.
    e.Remove<&Recorder::AddOther>(&adder);
    e.Raise(2);
    // The remover now asks for a victim that is already gone, which changes nothing, and the
    // listener added last time gets its first call.
    EXPECT_EQ(log, (std::vector<std::string>{"r2", "n2"}));
}

}  // namespace

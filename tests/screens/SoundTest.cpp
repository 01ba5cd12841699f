/*
 * Runs the effects player and the music player inside small scenes and checks what reaches a
 * recording audio device. The fixture puts that device and a key-value store into Services. A test
 * then writes settings, adds a player with its source, wakes or runs the scene, and reads the
 * recorded sources and one-shots. Settings have to be in the store before the scene wakes, because
 * the players take their mute state from them at that point. Sound::instance and Music::instance
 * are static, so tests that build one scene after another rely on the end of a scene clearing
 * them. The last test builds the whole game scene, with and without a device.
 */
#include "screens/Sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/GameScene.h"
#include "common/Random.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "screens/Music.h"
#include "screens/SoundBank.h"
#include "support/RecordingAudio.h"

using namespace Ostrelle::Common;
using Ostrelle::Tarvix::Music;
using Ostrelle::Tarvix::Sound;
using Ostrelle::Testing::RecordingAudio;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The samples are zeros, but the list is not empty, so this is a clip with data. Tests compare
// clips by pointer, so two clips made with the same name still count as different.
std::shared_ptr<const AudioClip> Clip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(441, 0);
    return c;
}

class SoundPlayers : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new device and store, as for a new run of the app.
    void Fresh() {
        Services::Reset();
        // Tests that loop over cases call Fresh again, so that the records and settings of one
        // case cannot reach the next.
        audio = std::make_shared<RecordingAudio>();
        store = std::make_shared<MemoryKeyValueStore>();
        Services::Set<Ostrelle::Common::IAudioDevice>(audio);
        Services::Set<Ostrelle::Common::IKeyValueStore>(store);
        Random::Seed(7);
    }
    void TearDown() override { Services::Reset(); }

    // As the scene builder does it: the source first, then the player pointing at it.
    Sound* AddSound(Scene& scene, const char* name = "Sound") {
        SceneObject* o = scene.CreateObject(name);
        auto* s = o->AddComponent<Sound>();
        // Set before the scene wakes, so the player uses this source and does not add one of its
        // own.
        s->audioSource = o->AddComponent<AudioSource>();
        s->hit_sound = hit;
        s->coin_sound = coin;
        s->over_sound = over;
        return s;
    }
    Music* AddMusic(Scene& scene, std::vector<std::shared_ptr<const AudioClip>> tracks,
                    const char* name = "Music") {
        SceneObject* o = scene.CreateObject(name);
        auto* m = o->AddComponent<Music>();
        m->audioSource = o->AddComponent<AudioSource>();
        m->BGM = std::move(tracks);
        return m;
    }

    std::shared_ptr<RecordingAudio> audio;
    std::shared_ptr<MemoryKeyValueStore> store;
    // Made once per test and kept across Fresh, so comparing clips by pointer still works after
    // the device is replaced.
    std::shared_ptr<const AudioClip> hit = Clip("hit"), coin = Clip("coin"), over = Clip("over");
};

TEST_F(SoundPlayers, StoredSoundSettingDecidesMuteFromTheStart) {
    struct Case {
        std::optional<int> stored;
        bool muted;
    };
    // With nothing stored the sound is on, and only 0 mutes. The 7 shows that the setting is not
    // compared with 1.
    for (const Case c : {Case{std::nullopt, false}, Case{0, true}, Case{1, false}, Case{7, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "fresh install");
        Fresh();
        if (c.stored) store->SetInt("Sound", *c.stored);
        Scene scene;
        Sound* s = AddSound(scene);
        scene.WakeAll();
        EXPECT_EQ(s->audioSource->mute(), c.muted);
        ASSERT_EQ(audio->sources.size(), 1u);
        EXPECT_EQ(audio->At(0).mute, c.muted);
        s->PlayHitSound();
        EXPECT_EQ(audio->Heard(0), c.muted ? 0 : 1) << "the very first hit already follows the setting";
        // No case stores -1, so reading it back means the key is still absent. A start that wrote
        // a default of 1 would fail the first case.
        EXPECT_EQ(store->GetInt("Sound", -1), c.stored.value_or(-1)) << "creation only reads the setting";
    }
}

TEST_F(SoundPlayers, EffectsAreOverlappingOneShotsOnTheOneSource) {
    Scene scene;
    Sound* s = AddSound(scene);
    scene.RunFrame(kFrame);
    EXPECT_EQ(Sound::instance, s);
    EXPECT_TRUE(s->dontDestroyOnLoad);

    s->PlayHitSound();
    s->PlayHitSound();  // two bricks in one frame: two sounds
    s->PlayCoinSound();
    s->PlayOverSound();
    ASSERT_EQ(audio->oneShots.size(), 4u);
    EXPECT_EQ(audio->oneShots[0].clip, hit);
    EXPECT_EQ(audio->oneShots[1].clip, hit);
    EXPECT_EQ(audio->oneShots[2].clip, coin);
    EXPECT_EQ(audio->oneShots[3].clip, over);
    // Each one-shot is compared with the first, so the test does not depend on how the device
    // numbers its sources.
    for (const auto& o : audio->oneShots) EXPECT_EQ(o.source, audio->oneShots[0].source);
    EXPECT_EQ(audio->Heard(0), 4);
    EXPECT_EQ(audio->At(0).plays, 0) << "effects never use continuous playback";
}

TEST_F(SoundPlayers, MuteDropsEffectsAndUnMuteBringsThemBack) {
    Scene scene;
    Sound* s = AddSound(scene);
    scene.WakeAll();
    s->Mute();
    s->PlayHitSound();
    EXPECT_EQ(audio->Heard(0), 0);
    EXPECT_TRUE(s->audioSource->mute());
    s->UnMute();
    // Checked before any new sound is played, so a late replay of the muted hit would show here as
    // 1 and could not hide in the count for the coin sound.
    EXPECT_EQ(audio->Heard(0), 0) << "an effect played while muted is not heard later";
    s->PlayCoinSound();
    EXPECT_EQ(audio->Heard(0), 1);
}

TEST_F(SoundPlayers, AddsItsOwnSourceWhenTheSceneGaveNone) {
    Scene scene;
    SceneObject* o = scene.CreateObject("Sound");
    auto* s = o->AddComponent<Sound>();
    s->hit_sound = hit;
    // Written after the component was added but before the first frame. The mute seen below
    // therefore shows that the setting is read when the scene runs, not when the component is
    // created.
    store->SetInt("Sound", 0);
    scene.RunFrame(kFrame);
    ASSERT_NE(s->audioSource, nullptr);
    EXPECT_EQ(&s->audioSource->Object(), o);
    EXPECT_TRUE(s->audioSource->mute());
    s->UnMute();
    s->PlayHitSound();
    EXPECT_EQ(audio->oneShots.size(), 1u);
}

TEST_F(SoundPlayers, LaterSoundDestroysItsOwnObjectAndTheFirstStays) {
    for (bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "created in the same frame" : "created a frame later");
        Scene scene;
        Sound* first = AddSound(scene, "Sound");
        if (!sameFrame) scene.RunFrame(kFrame);
        AddSound(scene, "Sound2");
        // In the same-frame case both players wake here, and the one added first must become the
        // instance. In the other case the first has already had a frame and is the instance before
        // the second exists.
        scene.WakeAll();
        EXPECT_FALSE(scene.Find("Sound2")->ActiveSelf()) << "switched off at once";
        // Switching off is immediate, but the object can still be found until a frame has run.
        // That is why Find is expected to return null only after this line.
        scene.RunFrame(kFrame);
        EXPECT_EQ(scene.Find("Sound2"), nullptr);
        EXPECT_EQ(Sound::instance, first);
        ASSERT_NE(scene.Find("Sound"), nullptr);
        first->PlayHitSound();
        // The device is shared by both passes of the loop, so the list may still hold the hit from
        // the first pass; the last entry is the one just played.
        EXPECT_EQ(audio->oneShots.back().clip, hit);
    }
    EXPECT_EQ(Sound::instance, nullptr) << "the scene is gone, and so is the instance";
}

TEST_F(SoundPlayers, DestroyedInstanceMakesRoomForANewOne) {
    Scene scene;
    AddSound(scene, "Sound");
    scene.RunFrame(kFrame);
    scene.Destroy(scene.Find("Sound"));
    // The destruction takes effect during a frame, so the instance is looked at only after this
    // one.
    scene.RunFrame(kFrame);
    EXPECT_EQ(Sound::instance, nullptr);
    Sound* next = AddSound(scene, "Sound2");
    scene.RunFrame(kFrame);
    EXPECT_EQ(Sound::instance, next);
}

TEST_F(SoundPlayers, MusicPlaysTheDrawnTrackLooping) {
    const std::vector<std::shared_ptr<const AudioClip>> tracks = {Clip("a"), Clip("b"), Clip("c")};
    for (int drawn : {0, 1, 2}) {
        SCOPED_TRACE(drawn);
        Fresh();
        // Forced after Fresh, which reseeds the generator, and before the scene runs, which is
        // when the track is drawn. With 2, the source must hold the clip "c".
        Random::ForceNext(drawn);
        Scene scene;
        Music* m = AddMusic(scene, tracks);
        scene.RunFrame(kFrame);
        EXPECT_EQ(Music::instance, m);
        EXPECT_TRUE(m->dontDestroyOnLoad);
        ASSERT_EQ(audio->sources.size(), 1u);
        const auto& src = audio->At(0);
        EXPECT_EQ(src.clip, tracks[std::size_t(drawn)]);
        EXPECT_TRUE(src.loop);
        EXPECT_TRUE(src.playing);
        EXPECT_EQ(src.plays, 1);
        EXPECT_EQ(src.stops, 1) << "the source is stopped before the track starts";
    }
}

TEST_F(SoundPlayers, MusicDrawsFromTheSeededSourceOverTheWholeList) {
    // Without a forced value the draw comes from the game's seeded random source, so it covers every track.
    const std::vector<std::shared_ptr<const AudioClip>> tracks = {Clip("a"), Clip("b")};
    std::set<const AudioClip*> picked;
    for (int run = 0; run < 40; ++run) {
        Fresh();
        Random::Seed(std::uint64_t(run));
        Scene scene;
        AddMusic(scene, tracks);
        scene.WakeAll();
        picked.insert(audio->At(0).clip.get());
        // The same seed repeats the same sequence, so this Range call must return the index the
        // player drew. It also fixes that the track is the first number drawn after seeding;
        // another draw ahead of it would break the match.
        Random::Seed(std::uint64_t(run));
        EXPECT_EQ(audio->At(0).clip, tracks[std::size_t(Random::Range(0, 2))]);
    }
    // The 40 seeds are fixed, so the outcome is the same on each run and does not depend on luck.
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(SoundPlayers, StoredMusicSettingDecidesMusicMute) {
    struct Case {
        std::optional<int> stored;
        bool muted;
    };
    for (const Case c : {Case{std::nullopt, false}, Case{0, true}, Case{1, false}, Case{3, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        Fresh();
        if (c.stored) store->SetInt("Music", *c.stored);
        Scene scene;
        Music* m = AddMusic(scene, {Clip("a")});
        scene.WakeAll();
        EXPECT_EQ(audio->At(0).mute, c.muted);
        EXPECT_TRUE(audio->At(0).playing) << "a muted track still runs, silently";
        // Unmuting first and muting second exercises both calls from either starting state; a
        // player that starts muted goes muted, audible, muted.
        m->UnMute();
        EXPECT_FALSE(audio->At(0).mute);
        m->Mute();
        EXPECT_TRUE(audio->At(0).mute);
    }
}

TEST_F(SoundPlayers, EmptyTrackListPlaysNothingAndThePlayerStays) {
    Scene scene;
    Music* m = AddMusic(scene, {});
    scene.RunFrame(kFrame);
    // A second frame gives a destruction requested in the first one time to take effect, so a
    // player that removed itself would be gone by the Find below.
    scene.RunFrame(kFrame);
    EXPECT_EQ(Music::instance, m);
    EXPECT_NE(scene.Find("Music"), nullptr);
    ASSERT_EQ(audio->sources.size(), 1u);
    EXPECT_EQ(audio->At(0).plays, 0);
    EXPECT_FALSE(audio->At(0).playing);
}

TEST_F(SoundPlayers, LaterMusicDestroysItselfWithoutTouchingTheTrack) {
    Scene scene;
    Music* first = AddMusic(scene, {Clip("a")});
    scene.RunFrame(kFrame);
    AddMusic(scene, {Clip("b")}, "Music2");
    scene.RunFrame(kFrame);
    EXPECT_EQ(scene.Find("Music2"), nullptr);
    EXPECT_EQ(Music::instance, first);
    int plays = 0, stops = 0;
    // Adds up over all sources, because the second object has an AudioSource too. A total of one
    // play and one stop is what the first player's start accounts for, so the later player did
    // neither.
    for (const auto& s : audio->sources) plays += s.plays, stops += s.stops;
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(audio->At(0).clip->name, "a");
}

TEST_F(SoundPlayers, EffectsSwitchLeavesTheMusicAlone) {
    Scene scene;
    Sound* s = AddSound(scene);
    AddMusic(scene, {Clip("a")});
    scene.RunFrame(kFrame);
    ASSERT_EQ(audio->sources.size(), 2u);
    s->Mute();
    // The order in which the two sources were recorded is not assumed. The music source is the one
    // with a continuous play, which effects do not use.
    const int music = audio->At(0).plays > 0 ? 0 : 1;
    EXPECT_TRUE(audio->At(music).playing);
    EXPECT_FALSE(audio->At(music).mute);
    s->UnMute();
    EXPECT_TRUE(audio->At(music).playing);
    EXPECT_FALSE(audio->At(music).mute);
}

TEST(GameSceneSounds, ASilentDeviceGetsNamedClipsWithoutSamplesAndTheSameTrackCount) {
    for (const bool audible : {false, true}) {
        SCOPED_TRACE(audible ? "audible" : "silent");
        // No fixture is involved here, so each pass clears the services itself; the silent pass
        // then leaves the audio device unset.
        Services::Reset();
        if (audible) Services::Set<IAudioDevice>(std::make_shared<RecordingAudio>());
        Scene scene;
        Ostrelle::Tarvix::BuildGameScene(scene, {});
        scene.WakeAll();
        ASSERT_NE(Sound::instance, nullptr);
        ASSERT_NE(Music::instance, nullptr);
        EXPECT_EQ(Sound::instance->hit_sound->name, "hit");
        EXPECT_EQ(Sound::instance->hit_sound->samples.empty(), !audible);
        EXPECT_EQ(Sound::instance->over_sound->samples.empty(), !audible);
        // The track is drawn by index over this list, so an equal count gives the draw the same
        // range with and without a device.
        ASSERT_EQ(Music::instance->BGM.size(), Ostrelle::Tarvix::SoundBank::SilentTracks().size());
        for (const auto& t : Music::instance->BGM) EXPECT_EQ(t->rendering.valid(), audible) << t->name;
    }
    Services::Reset();
}

}  // namespace

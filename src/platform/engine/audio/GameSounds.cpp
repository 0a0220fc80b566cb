/*
 * Builds the game's sounds from lists of tones, with no files read. The helpers note, sweep and
 * noise fill in a Tone for a steady pitch, a glide and a hiss; makeGameSounds passes each list to
 * synthesize and stores the clip under its name. The music is composed separately in loops over
 * bars and beats. Times are in seconds from the start of the clip, and a clip's length has to
 * cover its last tone.
 */
#include "engine/audio/GameSounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine {

namespace {

// Equal temperament around note 69 at 440 Hz, where 12 steps double the pitch: 81 gives 880 Hz and
// 45 gives 110 Hz.
float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Equal start and end pitches keep the glide flat.
Tone note(Wave wave, int midi, double at, double length, float gain, float curve = 2.0f) {
    return {.wave = wave, .fromHz = midiHz(midi), .toHz = midiHz(midi), .at = at, .length = length, .gain = gain,
            .attack = 0.005, .curve = curve};
}

Tone sweep(Wave wave, float fromHz, float toHz, double at, double length, float gain, float curve) {
    return {.wave = wave, .fromHz = fromHz, .toHz = toHz, .at = at, .length = length, .gain = gain, .curve = curve};
}

Tone noise(double at, double length, float gain, float smoothing, float curve) {
    return {.wave = Wave::Noise, .at = at, .length = length, .gain = gain, .curve = curve, .smoothing = smoothing};
}

// Four bars at 120 beats a minute over A minor, F, C and G: bass on the
// beats, an arpeggio in eighths, a kick on one and three, hats off the beat.
// Every note ends inside the loop, so it repeats without a click.
AudioClip music(int sampleRate) {
    constexpr double kBeat = 0.5;
    // MIDI notes of the bass, one per bar; kMinor runs parallel to it.
    constexpr int kRoots[] = {45, 41, 48, 43};
    constexpr bool kMinor[] = {true, false, false, false};
    // Indexes into chord below, not semitones.
    constexpr int kArpeggio[] = {0, 1, 2, 1, 3, 1, 2, 1};
    std::vector<Tone> tones;
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * kBeat;
        const int root = kRoots[bar];
        // Semitones above the root: third (3 minor, 4 major), fifth and octave.
        const int chord[] = {0, kMinor[bar] ? 3 : 4, 7, 12};
        for (int beat = 0; beat < 4; ++beat) {
            const double at = barStart + beat * kBeat;
            tones.push_back(note(Wave::Triangle, root, at, kBeat * 0.9, 0.8f, 1.5f));
            if (beat % 2 == 0) tones.push_back(sweep(Wave::Sine, 130.0f, 45.0f, at, 0.2, 0.9f, 2.5f));
            tones.push_back(noise(at + kBeat * 0.5, 0.05, 0.15f, 1.0f, 3.0f));
        }
        // Two octaves above the bass. In bar 0, eighth 1 plays 45 + 24 + 3 = note 72 at 0.25 s.
        // The last one starts at 7.75 s and ends at 7.975 s, inside the 8 s loop.
        for (int eighth = 0; eighth < 8; ++eighth)
            tones.push_back(note(Wave::Square, root + 24 + chord[kArpeggio[eighth]], barStart + eighth * kBeat * 0.5,
                                 kBeat * 0.45, 0.12f, 2.5f));
    }
    return synthesize(tones, 16 * kBeat, 0.5f, sampleRate, 7);
}

}  // namespace

std::map<std::string, AudioClip> makeGameSounds(int sampleRate) {
    std::map<std::string, AudioClip> sounds;
    const auto make = [&](const char* name, std::vector<Tone> tones, double seconds, float peak) {
        // The right side is evaluated before the new entry is inserted, so "tick" gets seed 1 and
        // "hit" seed 2. The seed follows the order of the make calls: adding a sound in the middle
        // changes the noise of those after it.
        sounds[name] = synthesize(tones, seconds, peak, sampleRate, static_cast<std::uint32_t>(sounds.size() + 1));
    };
    make("tick", {sweep(Wave::Sine, 1800.0f, 1500.0f, 0.0, 0.04, 1.0f, 3.0f)}, 0.05, 0.5f);
    make("hit", {noise(0.0, 0.15, 0.8f, 0.5f, 3.0f), sweep(Wave::Sine, 160.0f, 60.0f, 0.0, 0.18, 1.0f, 2.0f)}, 0.2,
         0.8f);
    make("slam",
         {sweep(Wave::Sine, 110.0f, 32.0f, 0.0, 0.7, 1.0f, 1.5f), noise(0.0, 0.5, 0.8f, 0.15f, 2.5f),
          sweep(Wave::Square, 55.0f, 40.0f, 0.0, 0.3, 0.3f, 3.0f)},
         0.75, 0.95f);
    make("projectile",
         {sweep(Wave::Square, 1200.0f, 260.0f, 0.0, 0.28, 0.5f, 1.5f), noise(0.0, 0.12, 0.3f, 0.3f, 3.0f)}, 0.3, 0.6f);
    // Two layers of noise with different wobble rates, 6 and 11 whole cycles in the 2 s, so that
    // the gusts do not pulse in step.
    Tone wind = noise(0.0, 2.0, 1.0f, 0.05f, 1.0f);
    wind.attack = 0.3;
    wind.tremoloHz = 3.0f;
    wind.tremoloDepth = 0.6f;
    Tone gust = noise(0.0, 2.0, 0.3f, 0.2f, 1.0f);
    gust.attack = 0.5;
    gust.tremoloHz = 5.5f;
    gust.tremoloDepth = 0.8f;
    make("tornado", {wind, gust, sweep(Wave::Sine, 300.0f, 500.0f, 0.2, 1.8, 0.1f, 1.0f)}, 2.0, 0.7f);
    // Both sweeps climb two octaves and end together at 0.5 s; the high note enters at 0.35 s,
    // before they are gone.
    make("transform",
         {sweep(Wave::Saw, 220.0f, 880.0f, 0.0, 0.5, 0.5f, 1.0f), sweep(Wave::Square, 330.0f, 1320.0f, 0.05, 0.45, 0.25f, 1.0f),
          note(Wave::Sine, 93, 0.35, 0.45, 0.3f)},
         0.8, 0.7f);
    // Notes start 0.15 s apart but last 0.25 s, so each overlaps the next.
    make("victory",
         {note(Wave::Square, 72, 0.0, 0.25, 0.4f), note(Wave::Square, 76, 0.15, 0.25, 0.4f),
          note(Wave::Square, 79, 0.3, 0.25, 0.4f), note(Wave::Square, 84, 0.45, 0.8, 0.4f, 1.5f),
          note(Wave::Sine, 84, 0.45, 0.8, 0.6f, 1.5f)},
         1.3, 0.7f);
    // Three falling semitones, then a long slide down one more.
    make("failure",
         {note(Wave::Saw, 67, 0.0, 0.3, 0.5f, 1.0f), note(Wave::Saw, 66, 0.3, 0.3, 0.5f, 1.0f),
          note(Wave::Saw, 65, 0.6, 0.3, 0.5f, 1.0f), sweep(Wave::Saw, midiHz(64), midiHz(63), 0.9, 0.9, 0.5f, 1.5f)},
         1.9, 0.6f);
    // The enemies' voices: a call when they spot the hero, a blow or a shot, a fall.
    make("grunt_alert", {sweep(Wave::Saw, 180.0f, 120.0f, 0.0, 0.35, 0.6f, 1.5f), noise(0.0, 0.3, 0.2f, 0.3f, 2.0f)},
         0.4, 0.6f);
    make("runner_alert", {sweep(Wave::Square, 600.0f, 900.0f, 0.0, 0.15, 0.4f, 1.5f),
                          sweep(Wave::Square, 700.0f, 1000.0f, 0.18, 0.15, 0.4f, 1.5f)},
         0.4, 0.5f);
    make("brute_roar", {sweep(Wave::Saw, 90.0f, 55.0f, 0.0, 0.9, 0.8f, 1.2f), noise(0.0, 0.8, 0.4f, 0.1f, 1.5f)}, 1.0,
         0.8f);
    make("punch", {noise(0.0, 0.08, 0.9f, 0.6f, 3.0f), sweep(Wave::Sine, 220.0f, 80.0f, 0.0, 0.12, 0.8f, 2.0f)}, 0.15,
         0.7f);
    make("gun_shot", {noise(0.0, 0.18, 1.0f, 0.8f, 4.0f), sweep(Wave::Square, 900.0f, 200.0f, 0.0, 0.08, 0.4f, 2.0f)},
         0.2, 0.7f);
    // The halves meet at 950 Hz after 0.5 s and end on the starting 650 Hz, filling the clip
    // exactly.
    Tone siren = sweep(Wave::Square, 650.0f, 950.0f, 0.0, 0.5, 0.35f, 0.5f);
    Tone sirenDown = sweep(Wave::Square, 950.0f, 650.0f, 0.5, 0.5, 0.35f, 0.5f);
    make("siren", {siren, sirenDown}, 1.0, 0.5f);
    Tone buzz = sweep(Wave::Saw, 140.0f, 150.0f, 0.0, 0.6, 0.4f, 0.5f);
    buzz.tremoloHz = 30.0f;
    buzz.tremoloDepth = 0.5f;
    make("drone_buzz", {buzz}, 0.6, 0.4f);
    make("enemy_fall", {sweep(Wave::Saw, 300.0f, 90.0f, 0.0, 0.5, 0.5f, 1.5f), noise(0.3, 0.3, 0.5f, 0.2f, 2.0f)}, 0.7,
         0.6f);
    make("crash", {noise(0.0, 0.6, 1.0f, 0.3f, 2.0f), sweep(Wave::Sine, 120.0f, 40.0f, 0.0, 0.5, 0.8f, 2.0f)}, 0.7,
         0.8f);
    // A locked mission: two low, short notes, the second lower.
    make("locked", {note(Wave::Square, 52, 0.0, 0.08, 0.5f), note(Wave::Square, 47, 0.1, 0.14, 0.5f)}, 0.26, 0.5f);
    // Stored directly rather than through make, because music() chooses its own length, peak and
    // seed.
    sounds["music"] = music(sampleRate);
    return sounds;
}

}  // namespace engine

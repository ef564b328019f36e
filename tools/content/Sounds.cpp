// The sounds, synthesised here and encoded to mp3 by lame: short clicks and chimes for the
// effects, taiko hits and koto-like arpeggios for the banners, and three looping tunes in
// Japanese scales. Everything is written at 44.1 kHz stereo: shorter mono effects lose their
// last moments in the mixer.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Art.h"

extern char** environ;

namespace content {

namespace {
constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;

struct Track {
    std::vector<float> left, right;
    explicit Track(float seconds) : left(static_cast<size_t>(seconds * kRate)), right(left.size()) {}
    size_t size() const { return left.size(); }
    // Adds `samples` at `start` seconds; pan -1 (left) to 1 (right). With `wrap` the part past
    // the end continues at the start, so a looping tune has no seam.
    void add(const std::vector<float>& samples, float start, float gain, float pan = 0, bool wrap = false) {
        size_t at = static_cast<size_t>(start * kRate);
        float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
        for (size_t i = 0; i < samples.size(); ++i) {
            size_t j = at + i;
            if (j >= size()) {
                if (!wrap) break;
                j %= size();
            }
            left[j] += samples[i] * gl;
            right[j] += samples[i] * gr;
        }
    }
};

std::mt19937& noiseSource() {
    static std::mt19937 gen(20150306);
    return gen;
}

float noise() { return std::uniform_real_distribution<float>(-1, 1)(noiseSource()); }

// A plucked string (Karplus-Strong): a burst of noise circulating through a damped delay line.
std::vector<float> pluck(float freq, float seconds, float damping = 0.996f) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / freq));
    std::vector<float> line(period);
    for (float& v : line) v = noise();
    for (size_t i = 0; i < out.size(); ++i) {
        size_t k = i % period;
        float next = line[(k + 1) % period];
        out[i] = line[k];
        line[k] = damping * 0.5f * (line[k] + next);
    }
    // A soft fade keeps the end of the note free of a click.
    size_t fade = std::min<size_t>(out.size(), kRate / 50);
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

// A sine with an exponential decay; `partials` add inharmonic overtones for bells.
std::vector<float> bell(float freq, float seconds, float decay, std::vector<std::pair<float, float>> partials = {}) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    partials.insert(partials.begin(), {1.0f, 1.0f});
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (auto [ratio, amp] : partials) v += amp * std::sin(kTwoPi * freq * ratio * t) * std::exp(-t * decay * ratio);
        float attack = std::min(1.0f, t * 400);
        out[i] = v * attack;
    }
    return out;
}

// A drum: a sine whose pitch falls quickly, with a little noise on the attack.
std::vector<float> drum(float fromHz, float toHz, float seconds, float decay, float noiseAmount) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = toHz + (fromHz - toHz) * std::exp(-t * 30);
        phase += kTwoPi * f / kRate;
        out[i] = (std::sin(phase) + noise() * noiseAmount * std::exp(-t * 60)) * std::exp(-t * decay);
    }
    return out;
}

// The wooden clack of a piece put down hard: a bright filtered crack over a short knock.
std::vector<float> clack() {
    std::vector<float> out(static_cast<size_t>(0.09f * kRate));
    float lp = 0, hp = 0, prev = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float n = noise();
        lp += 0.45f * (n - lp);
        hp = lp - prev;
        prev = lp;
        float crack = hp * std::exp(-t * 160) * 2.2f;
        float knock = std::sin(kTwoPi * 210 * t) * std::exp(-t * 55) * 0.8f + std::sin(kTwoPi * 1250 * t) * std::exp(-t * 120) * 0.3f;
        out[i] = crack + knock;
    }
    return out;
}

float midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Equal-tempered notes of a scale from a root, several octaves up.
int scaleNote(const std::vector<int>& steps, int root, int degree) {
    int n = static_cast<int>(steps.size());
    int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int index = degree - octave * n;
    return root + octave * 12 + steps[index];
}

// A looping tune: a drone, a melody walking the scale and an accompaniment on the beat.
void tune(Track& t, const std::vector<int>& scale, int root, float bpm, unsigned seed, bool drums) {
    float beat = 60.0f / bpm;
    int beats = static_cast<int>(std::lround(t.size() / static_cast<float>(kRate) / beat));
    std::mt19937 gen(seed);
    int degree = static_cast<int>(scale.size());
    for (int b = 0; b < beats; ++b) {
        float at = b * beat;
        if (b % 4 == 0) {
            t.add(pluck(midi(root - 12), 2.5f, 0.998f), at, 0.32f, -0.3f, true);
            t.add(pluck(midi(root - 5), 2.0f, 0.998f), at + beat * 2, 0.22f, 0.3f, true);
        }
        if (drums && b % 4 == 0) t.add(drum(140, 55, 0.6f, 7, 0.3f), at, 0.35f, 0, true);
        if (drums && b % 8 == 6) t.add(drum(300, 180, 0.2f, 25, 0.5f), at, 0.18f, 0.2f, true);
        // Two notes on most beats, a rest now and then, a longer note at the end of a phrase.
        int slots = (b % 8 == 7) ? 1 : 2;
        for (int s = 0; s < slots; ++s) {
            if (gen() % 6 == 0) continue;
            int step = static_cast<int>(gen() % 5) - 2;
            degree = std::clamp(degree + step, static_cast<int>(scale.size()) - 2, static_cast<int>(scale.size()) * 2 + 2);
            float len = slots == 1 ? 2.0f : 1.2f;
            t.add(pluck(midi(scaleNote(scale, root, degree)), len, 0.9985f), at + s * beat / 2, 0.5f,
                  (gen() % 100) / 100.0f - 0.5f, true);
        }
    }
}

void normalise(Track& t, float peak) {
    float top = 1e-6f;
    for (size_t i = 0; i < t.size(); ++i) top = std::max({top, std::fabs(t.left[i]), std::fabs(t.right[i])});
    float g = peak / top;
    for (size_t i = 0; i < t.size(); ++i) t.left[i] *= g, t.right[i] *= g;
}

bool writeWav(const Track& t, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&out](uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    uint32_t bytes = static_cast<uint32_t>(t.size() * 4);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(2), u32(kRate), u32(kRate * 4), u16(4), u16(16);
    out.write("data", 4);
    u32(bytes);
    for (size_t i = 0; i < t.size(); ++i) {
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(t.left[i], -1.0f, 1.0f) * 32767))));
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(t.right[i], -1.0f, 1.0f) * 32767))));
    }
    return static_cast<bool>(out);
}

struct Job {
    std::string wav, mp3;
    const char* bitrate;
};

// Runs lame on every job at once (no shell: the arguments are passed as they are).
bool encodeAll(const std::vector<Job>& jobs) {
    std::vector<pid_t> running;
    bool ok = true;
    for (const Job& j : jobs) {
        std::vector<std::string> args{"lame", "--quiet", "--resample", "44.1", "-m", "s", "-b", j.bitrate, j.wav, j.mp3};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "content: cannot run lame (install the lame package)\n");
            ok = false;
            break;
        }
        running.push_back(pid);
    }
    for (pid_t pid : running) {
        int status = 0;
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    if (!ok) std::fprintf(stderr, "content: lame failed\n");
    return ok;
}

// Effects end with a little silence so that the encoder's padding never eats their tail.
Track effect(float seconds) { return Track(seconds + 0.08f); }
}  // namespace

bool makeSounds(const std::string& outDir, const std::string& workDir) {
    std::vector<std::pair<std::string, Track>> sounds;

    Track koma = effect(0.1f);
    koma.add(clack(), 0.0f, 1.0f);
    sounds.emplace_back("koma", std::move(koma));

    Track select = effect(0.12f);
    select.add(bell(1320, 0.12f, 40, {{2.0f, 0.3f}}), 0, 1.0f);
    sounds.emplace_back("btn_select", std::move(select));

    Track open = effect(0.4f);
    open.add(pluck(midi(88), 0.35f), 0, 0.8f, -0.2f);
    open.add(pluck(midi(93), 0.3f), 0.07f, 0.8f, 0.2f);
    sounds.emplace_back("dialog_open", std::move(open));

    const std::vector<int> in{0, 1, 5, 7, 8};   // the "in" scale of koto music
    const std::vector<int> yo{0, 2, 5, 7, 9};   // the brighter "yo" scale
    const std::vector<int> major{0, 2, 4, 7, 9};

    Track start = effect(1.4f);
    start.add(drum(150, 60, 0.8f, 6, 0.4f), 0, 0.9f);
    start.add(drum(150, 60, 0.8f, 6, 0.4f), 0.25f, 0.9f);
    for (int i = 0; i < 4; ++i) start.add(pluck(midi(scaleNote(yo, 62, 5 + i)), 0.9f), 0.5f + i * 0.1f, 0.7f, -0.3f + i * 0.2f);
    sounds.emplace_back("telop_start", std::move(start));

    Track oute = effect(1.0f);
    oute.add(drum(220, 90, 0.3f, 14, 0.6f), 0, 1.0f);
    oute.add(drum(220, 90, 0.3f, 14, 0.6f), 0.14f, 1.0f);
    oute.add(bell(880, 0.9f, 4, {{2.76f, 0.4f}, {5.4f, 0.2f}}), 0.28f, 0.6f);
    sounds.emplace_back("telop_oute", std::move(oute));

    Track win = effect(2.2f);
    for (int i = 0; i < 6; ++i) win.add(pluck(midi(scaleNote(major, 60, 5 + i)), 1.2f), i * 0.11f, 0.7f, -0.5f + i * 0.2f);
    for (int n : {72, 76, 79, 84}) win.add(pluck(midi(n), 1.6f, 0.998f), 0.75f, 0.5f);
    win.add(bell(1046.5f, 1.4f, 3, {{2.0f, 0.2f}}), 0.75f, 0.25f);
    sounds.emplace_back("telop_win", std::move(win));

    Track lose = effect(2.2f);
    for (int i = 0; i < 5; ++i) lose.add(pluck(midi(scaleNote(in, 64, 9 - i)), 1.0f, 0.997f), i * 0.22f, 0.7f);
    lose.add(drum(90, 45, 1.2f, 3, 0.2f), 1.1f, 0.7f);
    sounds.emplace_back("telop_lose", std::move(lose));

    // Tunes are whole bars long and wrap their last notes into the start: a seamless loop.
    Track title(60.0f / 90 * 32);
    tune(title, in, 64, 90, 1, false);
    sounds.emplace_back("syougi_title", std::move(title));
    Track map(60.0f / 112 * 32);
    tune(map, yo, 62, 112, 2, true);
    sounds.emplace_back("syougi_map", std::move(map));
    Track game(60.0f / 76 * 24);
    tune(game, in, 57, 76, 3, true);
    sounds.emplace_back("syougi_game", std::move(game));

    std::vector<Job> jobs;
    for (auto& [name, track] : sounds) {
        normalise(track, 0.85f);
        std::string wav = workDir + "/" + name + ".wav";
        if (!writeWav(track, wav)) {
            std::fprintf(stderr, "content: cannot write %s\n", wav.c_str());
            return false;
        }
        bool music = name.rfind("syougi_", 0) == 0;
        jobs.push_back({wav, outDir + "/sound/" + name + ".mp3", music ? "112" : "128"});
    }
    bool ok = encodeAll(jobs);
    for (const Job& j : jobs) std::remove(j.wav.c_str());
    return ok;
}

}  // namespace content

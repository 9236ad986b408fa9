#include "content/spoken_names.h"

#include "content/child_process.h"
#include "content/sound_effects.h"
#include "content/wave_writer.h"
#include "data/byte_order.h"
#include "data/memory_file.h"
#include "sound/sample_readers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace z3::content {

namespace {

struct SpokenName {
    const char* file;
    const char* words;
    const char* voice; // espeak-ng voice and variant
    const char* pitch; // 0..99
    const char* speed; // words a minute
    const char* rate;  // kHz of the MPEG stream
    const char* bitrate;
};

// The rates alternate between the three MPEG versions: 44.1 and 32 kHz are MPEG 1, 22.05, 24
// and 16 kHz MPEG 2, 11.025 and 12 kHz MPEG 2.5.
constexpr SpokenName kNames[] = {
    {"NAME_KORVA.MP3", "Korva!", "en+m7", "30", "140", "22.05", "48"},
    {"NAME_MISTRAL.MP3", "Mistral!", "en+f2", "60", "150", "11.025", "24"},
    {"NAME_ORBE.MP3", "Doctor Orbe!", "en+Mr serious", "45", "145", "16", "32"},
    {"NAME_PIX.MP3", "Pix!", "en+UniRobot", "80", "170", "24", "48"},
    {"NAME_SELENE.MP3", "Seleene!", "en+f5", "55", "120", "44.1", "64"},
    {"NAME_GRUMBO.MP3", "Grumbo!", "en+m1", "15", "130", "32", "56"},
    {"NAME_VEXA.MP3", "Vexa!", "en+f4", "55", "150", "12", "24"},
    {"NAME_TOTEM.MP3", "Toh-tem.", "en+grandpa", "5", "100", "22.05", "48"},
    {"NAME_RIKKI.MP3", "Rikki Razor!", "en+Andy", "55", "185", "11.025", "24"},
    {"NAME_NELL.MP3", "Nebula Nell!", "en+grandma", "50", "140", "16", "32"},
    {"NAME_STELLAR.MP3", "Captain Stellar!", "en+announcer", "40", "140", "24", "48"},
    {"NAME_OOZE.MP3", "Oooze!", "en+croak", "70", "120", "44.1", "64"},
    {"NAME_HEXEN.MP3", "Hexen!", "en+Annie", "60", "160", "32", "56"},
    {"NAME_KRYO.MP3", "Baron Kryo!", "en+edward", "25", "130", "12", "24"},
    {"NAME_FLINT.MP3", "Flint!", "en+Tweaky", "75", "170", "22.05", "48"},
    {"NAME_MAESTRA.MP3", "Maestra!", "en+belinda", "50", "135", "16", "32"},
    {"NAME_ZEPH.MP3", "Zeph...", "en+whisper", "40", "120", "11.025", "24"},
    {"NAME_WARDEN.MP3", "Warden Nine!", "en+robosoft", "35", "140", "24", "48"},
    {"NAME_ZANDREL.MP3", "Zandrel!", "en+Demonic", "10", "110", "44.1", "64"},
};

// espeak-ng's wave on standard output: it cannot go back to fill in the sizes, so the data
// chunk runs to the end of what it wrote.
bool ReadSpeech(const std::vector<std::uint8_t>& bytes, Signal& out, double& rate) {
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) return false;
    ByteReader in(bytes);
    in.Seek(12);
    std::uint16_t bits = 0, channels = 0;
    std::uint32_t samplesPerSecond = 0;
    while (in.Remaining() >= 8) {
        char id[4];
        std::uint32_t size = 0;
        in.Bytes(id, 4);
        in.U32(size);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            std::uint16_t tag = 0;
            std::uint32_t byteRate = 0;
            std::uint16_t align = 0;
            const std::size_t start = in.Position();
            if (!in.U16(tag) || !in.U16(channels) || !in.U32(samplesPerSecond) || !in.U32(byteRate) || !in.U16(align) || !in.U16(bits)) return false;
            in.Seek(std::min(bytes.size(), start + size));
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (bits != 16 || channels != 1 || samplesPerSecond == 0) return false;
            const std::size_t n = in.Remaining() / 2;
            out.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                std::uint16_t v = 0;
                in.U16(v);
                out[i] = std::int16_t(v) / 32768.0;
            }
            rate = samplesPerSecond;
            return n > 0;
        } else if (!in.Skip(std::min<std::size_t>(size, in.Remaining()))) {
            return false;
        }
    }
    return false;
}

// Cuts the silence around the words, keeping a breath of it.
void Trim(Signal& s, double rate) {
    const double threshold = 0.01;
    std::size_t first = 0, last = s.size();
    while (first < s.size() && std::abs(s[first]) < threshold) ++first;
    while (last > first && std::abs(s[last - 1]) < threshold) --last;
    const std::size_t margin = Frames(0.02, rate);
    first = first > margin ? first - margin : 0;
    last = std::min(s.size(), last + margin);
    s = Signal(s.begin() + long(first), s.begin() + long(last));
}

// lame: quiet, no tag frame (it would carry nothing but the encoder's name), mono, constant bit
// rate, resampled to the stream's rate; the wave on standard input, MPEG on standard output.
bool Encode(const Signal& voice, const WaveLayout& layout, const SpokenName& n, std::vector<std::uint8_t>& mpeg, std::string& error) {
    mpeg.clear();
    if (!RunProgram("lame", {"--quiet", "-t", "-m", "m", "--cbr", "-b", n.bitrate, "--resample", n.rate, "-", "-"},
                    WaveFileBytes(voice, {}, layout), mpeg, error))
        return false;
    if (mpeg.empty()) {
        error = std::string("lame gave nothing for ") + n.file;
        return false;
    }
    return true;
}

// The peak of full scale the game hears after decoding, or -1 when it cannot decode it.
double DecodedPeak(const std::vector<std::uint8_t>& mpeg) {
    MemoryFile file;
    file.Assign(mpeg, "NAME.MP3");
    const std::optional<AudioSample> sample = decodeMpegAudio(file);
    if (!sample || sample->length < 2) return -1;
    int peak = 0;
    for (std::uint32_t i = 0; i + 1 < sample->length; i += 2)
        peak = std::max(peak, std::abs(int(std::int16_t(sample->data[i] | sample->data[i + 1] << 8))));
    return peak / 32768.0;
}

} // namespace

bool AddSpokenNames(PackOutput& out, std::string& error) {
    for (const SpokenName& n : kNames) {
        std::vector<std::uint8_t> speech, mpeg;
        // espeak-ng: -v voice, -p pitch, -s speed, -z no pause at the end, words on the command line.
        if (!RunProgram("espeak-ng", {"-v", n.voice, "-p", n.pitch, "-s", n.speed, "-z", "--stdout", n.words}, {}, speech, error)) return false;
        Signal voice;
        double rate = 0;
        if (!ReadSpeech(speech, voice, rate)) {
            error = std::string("espeak-ng gave no usable speech for ") + n.file;
            return false;
        }
        Trim(voice, rate);
        const std::string path = std::string("SON/") + n.file;
        if (!LevelEffect(voice, rate, kEffectLevel, path, error)) return false;
        const WaveLayout layout{static_cast<std::uint32_t>(rate), 16, false};
        // The encoder's filtering lifts some peaks past the level they had: the name is decoded as
        // the game decodes it and, while a peak passes -1 dBFS, encoded again that much quieter.
        for (int attempt = 0;; ++attempt) {
            if (!Encode(voice, layout, n, mpeg, error)) return false;
            const double peak = DecodedPeak(mpeg);
            if (peak < 0) {
                error = path + ": the game's decoder cannot read what lame made";
                return false;
            }
            if (peak <= kEffectPeak) break;
            if (attempt == 3) {
                error = path + ": the encoded name peaks above -1 dBFS however quiet it is made";
                return false;
            }
            Scale(voice, kEffectPeak / peak * 0.99);
        }
        out.Add(path, std::move(mpeg));
    }
    return true;
}

} // namespace z3::content

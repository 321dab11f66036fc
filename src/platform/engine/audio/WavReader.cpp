/*
 * Turns WAV bytes into samples and back. ReadWav checks the RIFF header, then walks the chunks in
 * file order, skipping unknown ones by their size. It takes the format from the format chunk and
 * returns at the first data chunk, so whatever follows the data is not parsed. Each refusal ends
 * in the reader's Fail, which throws. WriteWav emits a fixed 44-byte header and then the samples,
 * in the same layout that ReadWav expects.
 */
#include "platform/engine/audio/WavReader.h"

#include <cstring>

namespace Engine {
namespace {

// Together these limits keep sample rate x block size at or below 384000 x 16 = 6144000, so the
// byte rate check cannot overflow 32 bits.
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000;

// A bounds-checked view over the file's bytes.
class ByteReader {
  public:
    // Holds a view and a reference, no copies: the bytes and the file name must outlive the
    // reader.
    ByteReader(std::span<const std::uint8_t> bytes, const std::string& file)
        : bytes_(bytes), file_(file) {}

    [[nodiscard]] std::size_t remaining(std::size_t at) const {
        // The comparison comes first because the unsigned subtraction would wrap for an offset
        // past the end.
        return at <= bytes_.size() ? bytes_.size() - at : 0;
    }
    void Need(std::size_t at, std::size_t count, const char* what) const {
        // Compares with what is left instead of adding at + count, a sum that could wrap.
        if (count > remaining(at)) {
            Fail(std::string("truncated: ") + what + " runs past the end of the file");
        }
    }
    [[nodiscard]] std::uint16_t U16(std::size_t at) const {
        Need(at, 2, "a field");
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    [[nodiscard]] std::uint32_t U32(std::size_t at) const {
        Need(at, 4, "a field");
        // Little-endian whatever the machine: 44 AC 00 00 gives 0xAC44 = 44100. Each byte is
        // widened before its shift, so a high top byte never reaches a sign bit.
        return static_cast<std::uint32_t>(bytes_[at]) |
               (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) |
               (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
    }
    [[nodiscard]] bool Tag(std::size_t at, const char* tag) const {
        Need(at, 4, "a chunk tag");
        return std::memcmp(bytes_.data() + at, tag, 4) == 0;
    }
    [[noreturn]] void Fail(const std::string& problem) const {
        throw WavError(file_ + ": " + problem);
    }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return bytes_; }

  private:
    std::span<const std::uint8_t> bytes_;
    const std::string& file_;
};

}  // namespace

PcmData ReadWav(std::span<const std::uint8_t> bytes, const std::string& file) {
    const ByteReader reader(bytes, file);
    // Twelve bytes hold the RIFF tag, the size and the WAVE tag. This also keeps the size() - 8
    // below from wrapping.
    if (bytes.size() < 12) {
        reader.Fail("truncated: no RIFF header");
    }
    if (!reader.Tag(0, "RIFF") || !reader.Tag(8, "WAVE")) {
        reader.Fail("not a RIFF WAVE file");
    }
    const std::uint32_t riffSize = reader.U32(4);
    // The RIFF size counts everything after its own field, so it includes the four bytes of the
    // WAVE tag. It may be smaller than the file: bytes beyond it are ignored.
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        reader.Fail("the RIFF size (" + std::to_string(riffSize) +
                    ") does not match the file's length (" + std::to_string(bytes.size()) + ")");
    }
    const std::size_t end = 8 + static_cast<std::size_t>(riffSize);

    bool haveFormat = false;
    PcmData pcm;
    std::uint16_t blockAlign = 0;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; a shorter remainder before the end is ignored.
    while (at + 8 <= end) {
        const std::uint32_t size = reader.U32(at + 4);
        const std::size_t body = at + 8;
        // The loop condition gives body <= end, so the subtraction cannot wrap.
        if (size > end - body) {
            reader.Fail("a chunk's size (" + std::to_string(size) +
                        ") runs past the end of the file");
        }
        if (reader.Tag(at, "fmt ")) {
            // The fields read below take 16 bytes. A longer chunk is accepted and its extra bytes
            // are skipped.
            if (size < 16) {
                reader.Fail("the format chunk is too short");
            }
            const std::uint16_t format = reader.U16(body);
            const std::uint16_t channels = reader.U16(body + 2);
            const std::uint32_t rate = reader.U32(body + 4);
            const std::uint32_t byteRate = reader.U32(body + 8);
            blockAlign = reader.U16(body + 12);
            const std::uint16_t bits = reader.U16(body + 14);
            if (format != 1) {
                reader.Fail("not PCM (format tag " + std::to_string(format) + ")");
            }
            if (bits != 16) {
                reader.Fail("not 16-bit PCM (" + std::to_string(bits) + " bits per sample)");
            }
            if (channels < 1 || channels > kMaxChannels) {
                reader.Fail("unsupported channel count " + std::to_string(channels));
            }
            if (rate < 1 || rate > kMaxSampleRate) {
                reader.Fail("unsupported sample rate " + std::to_string(rate));
            }
            // Stereo at 44100 Hz needs a block size of 4 and a byte rate of 176400. Passing this
            // also proves blockAlign is at least 2, which the remainder in the data branch relies
            // on.
            if (blockAlign != channels * 2u || byteRate != rate * blockAlign) {
                reader.Fail("the format's block size or byte rate does not match its channels");
            }
            pcm.sampleRate = static_cast<int>(rate);
            pcm.channels = channels;
            haveFormat = true;
        } else if (reader.Tag(at, "data")) {
            if (!haveFormat) {
                reader.Fail("the data chunk comes before the format chunk");
            }
            if (size % blockAlign != 0) {
                reader.Fail("the data size (" + std::to_string(size) +
                            ") is not a whole number of frames");
            }
            // A whole number of frames is an even number of bytes, so the halving is exact. A data
            // size of 0 gives no samples and is no error.
            pcm.samples.resize(size / 2);
            const std::uint8_t* data = bytes.data() + body;
            for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
                // Goes through the unsigned type to get the sign right: bytes FF FF make 65535,
                // which becomes -1.
                pcm.samples[i] = static_cast<std::int16_t>(
                    static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
            }
            return pcm;
        }
        // Chunks are padded to an even length; the pad byte may be missing after the last one.
        at = body + size + (size % 2);
    }
    // Reached only when no data chunk was found; a missing format is reported first.
    if (!haveFormat) {
        reader.Fail("no format chunk");
    }
    reader.Fail("no data chunk");
}

std::vector<std::uint8_t> WriteWav(const PcmData& pcm) {
    const auto dataSize = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    const auto tag = [&out](const char* text) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(text[i]));
        }
    };
    const auto u16 = [&out](std::uint32_t value) {
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    };
    // Low half first, for little-endian order.
    const auto u32 = [&u16](std::uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    };
    const auto channels = static_cast<std::uint32_t>(pcm.channels);
    const auto rate = static_cast<std::uint32_t>(pcm.sampleRate);
    tag("RIFF");
    // The 36 is 4 for the WAVE tag, 24 for the format chunk with its header and 8 for the data
    // header. Four samples make 8 data bytes, a RIFF size of 44 and a file of 52 bytes.
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    tag("data");
    u32(dataSize);
    // Two bytes per sample keep the data even, so no pad byte is needed.
    for (const std::int16_t sample : pcm.samples) {
        u16(static_cast<std::uint16_t>(sample));
    }
    return out;
}

}  // namespace Engine

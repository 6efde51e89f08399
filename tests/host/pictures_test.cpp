// Source pictures (--in): PNG files of every kind read as the same RGB pixels, and damaged or
// foreign files refused with a message, never read beyond what they are.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/picture_io.h"
#include "tests/host/kuvhost_run.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/png_maker.h"

namespace fs = std::filesystem;
using kuvtest::filesIn;
using kuvtest::HostRun;
using kuvtest::Kuvhost;
using kuvtest::PngChunk;
using kuvtest::PngLayout;

namespace {

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Writes the first four bytes of a PNG signature and then zeros into a FIFO, on a thread of
// its own, until kTotal bytes are through or the reader has gone. A reader that stops at the
// signature leaves most of them unwritten.
class PngStartWriter {
public:
    static constexpr size_t kTotal = size_t(16) << 20;

    explicit PngStartWriter(fs::path fifo) : fifo_(std::move(fifo)), thread_([this] { write(); }) {}
    PngStartWriter(const PngStartWriter&) = delete;
    PngStartWriter& operator=(const PngStartWriter&) = delete;
    ~PngStartWriter() { finish(); }

    // The bytes the reader took. Where no reader came, one that reads nothing stands in for
    // it, so that the writer ends.
    size_t finish() {
        while (!done_) {
            const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (reader >= 0) close(reader);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (thread_.joinable()) thread_.join();
        return written_;
    }

private:
    void write() {
        // A write after the reader has gone fails instead of ending the test program.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const int fifo = open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fifo >= 0) {
            std::vector<char> chunk(65536, 0);
            std::copy_n("\x89PNG", 4, chunk.begin());
            while (written_ < kTotal) {
                const ssize_t put = ::write(fifo, chunk.data(), std::min(chunk.size(), kTotal - written_));
                if (put <= 0) break;
                written_ += size_t(put);
                std::fill_n(chunk.begin(), 4, 0);
            }
            close(fifo);
        }
        done_ = true;
    }

    fs::path fifo_;
    size_t written_ = 0;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Every colour type with every bit depth the PNG format allows it.
std::vector<PngLayout> everyLayout(int32_t width, int32_t height) {
    const struct {
        kuvtest::PngColourType type;
        std::vector<int> depths;
    } kinds[] = {{kuvtest::kGrey, {1, 2, 4, 8, 16}}, {kuvtest::kGreyAlpha, {8, 16}},
                 {kuvtest::kPalette, {1, 2, 4, 8}},  {kuvtest::kRgb, {8, 16}},
                 {kuvtest::kRgba, {8, 16}}};
    std::vector<PngLayout> layouts;
    for (const auto& kind : kinds)
        for (int depth : kind.depths)
            for (bool interlaced : {false, true})
                layouts.push_back({width, height, kind.type, depth, interlaced});
    return layouts;
}

std::string nameOf(const PngLayout& layout) {
    return "colour type " + std::to_string(int(layout.colourType)) + ", " +
           std::to_string(layout.depth) + "-bit" + (layout.interlaced ? ", interlaced" : "");
}

// A palette of every entry the bit depth can index, so that any sample is a colour.
PngChunk fullPalette(int depth) {
    PngChunk palette{"PLTE", {}};
    for (int i = 0; i < (1 << depth); ++i)
        palette.data.insert(palette.data.end(),
                            {uint8_t(i * 37), uint8_t(255 - i), uint8_t(i * 91 + 5)});
    return palette;
}

std::vector<PngChunk> paletteFor(const PngLayout& layout) {
    if (layout.colourType != kuvtest::kPalette) return {};
    return {fullPalette(layout.depth)};
}

}  // namespace

// Grey is spread to the three channels, lower depths scaled up to 0-255, 16-bit samples keep
// their high byte, alpha is dropped and palette entries looked up.
TEST_F(Kuvhost, ReadsEveryColourTypeAndBitDepthAsRgb) {
    const int32_t width = 11, height = 6;   // rows end within a byte at the lower depths
    for (const PngLayout& layout : everyLayout(width, height)) {
        SCOPED_TRACE(nameOf(layout));
        const uint32_t largest = (1u << layout.depth) - 1;
        const kuvtest::SampleAt sampleAt = [largest](int32_t x, int32_t y, int channel) {
            return uint16_t(((x * 2654435761u) ^ (y * 40503u) ^ (channel * 977u + 1)) >> 9 & largest);
        };
        const std::vector<PngChunk> palette = paletteFor(layout);
        const fs::path file = folder / "work" / "in.png";
        const std::vector<uint8_t> raw = kuvtest::scanlines(layout, sampleAt, [](int32_t) { return 0; });
        writeBytes(file, kuvtest::makePng(layout, palette, kuvtest::zlibStored(raw)));

        kuvhost::Picture picture;
        std::string error;
        ASSERT_TRUE(kuvhost::readPicture(file.string(), picture, error)) << error;
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        const auto eightBit = [&layout, largest](uint16_t sample) {
            return uint8_t(layout.depth == 16 ? sample >> 8 : sample * 255 / largest);
        };
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                uint8_t expected[3];
                for (int c = 0; c < 3; ++c) {
                    switch (layout.colourType) {
                        case kuvtest::kPalette: expected[c] = palette[0].data[sampleAt(x, y, 0) * 3 + c]; break;
                        case kuvtest::kGrey:
                        case kuvtest::kGreyAlpha: expected[c] = eightBit(sampleAt(x, y, 0)); break;
                        default: expected[c] = eightBit(sampleAt(x, y, c));
                    }
                }
                const uint8_t* read = &picture.rgb[(size_t(y) * width + x) * 3];
                ASSERT_EQ(std::vector<uint8_t>(read, read + 3), std::vector<uint8_t>(expected, expected + 3))
                    << "pixel " << x << "," << y;
            }
        }
    }
}

// Each is refused before the plug-in is loaded, with the picture named: with and without a
// size to stretch it to, as the stretch is where a picture without pixels was read.
TEST_F(Kuvhost, RefusesDamagedAndForeignPicturesAndWritesNothing) {
    const fs::path work = folder / "work";
    const PngLayout pixel{1, 1, kuvtest::kRgb, 8, false};
    const std::vector<uint8_t> valid = kuvtest::makePng(
        pixel, {}, kuvtest::zlibStored(std::vector<uint8_t>{0, 9, 9, 9}));
    const PngLayout noColumns{0, 5, kuvtest::kRgb, 8, false};
    std::vector<uint8_t> badZlib = valid;
    const std::string data = "IDAT";
    badZlib[std::search(valid.begin(), valid.end(), data.begin(), data.end()) - valid.begin() + 4] ^= 0xff;
    // A text chunk whose length would take the reader around a 32-bit address space.
    std::vector<uint8_t> longChunk = valid;
    const std::vector<uint8_t> textHeader = {0x7f, 0xff, 0xff, 0xf0, 't', 'E', 'X', 't', 'a', 'b'};
    longChunk.insert(longChunk.begin() + 8 + 25, textHeader.begin(), textHeader.end());
    // The second chunk's length runs far past the end of the file.
    static const char badLength[] =
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0"
        "\0\0\0\0\xff\xff\xff\x00IDATxxxx";
    static const char jpegStart[] = "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01";
    std::vector<uint8_t> fifthByte = valid;
    fifthByte[4] = '\n';
    const struct {
        std::string name;
        std::vector<uint8_t> bytes;
        bool foreign;   // not a PNG at all
    } cases[] = {
        {"len.png", bytesOf(std::string(badLength, sizeof badLength - 1)), false},
        {"long-chunk.png", longChunk, false},
        {"zero-width.png",
         kuvtest::makePng(noColumns, {}, kuvtest::zlibStored(std::vector<uint8_t>(5, 0))), false},
        {"signature-only.png", std::vector<uint8_t>(valid.begin(), valid.begin() + 8), false},
        {"cut-in-idat.png", std::vector<uint8_t>(valid.begin(), valid.end() - 20), false},
        {"bad-zlib.png", badZlib, false},
        {"w0.ppm", bytesOf("P6 0 5 255\n"), true},
        {"short.ppm", bytesOf("P6 8 8 255\nabc"), true},
        {"grey16.pgm", bytesOf("P5 4 4 65535\n\x01\x02\x03"), true},
        {"photo.jpg", bytesOf(std::string(jpegStart, sizeof jpegStart - 1)), true},
        {"notes.txt", bytesOf("no picture at all\n"), true},
        {"empty.png", {}, true},
        {"seven.png", std::vector<uint8_t>(valid.begin(), valid.begin() + 7), true},
        {"fifth-byte.png", fifthByte, true},
    };
    std::vector<std::pair<std::string, bool>> pictures;
    for (const auto& c : cases) {
        writeBytes(work / c.name, c.bytes);
        pictures.push_back({c.name, c.foreign});
    }
    pictures.push_back({"/dev/zero", true});
    // A stream that starts as a PNG does: refused by the signature, not read to its end.
    const std::string stream = "stream.png";
    ASSERT_EQ(mkfifo((work / stream).c_str(), 0644), 0);
    pictures.push_back({stream, true});
    const std::vector<std::string> before = filesIn(work);

    for (const auto& [name, foreign] : pictures) {
        for (const char* size : {"", " --size 8x8"}) {
            SCOPED_TRACE(name + size);
            std::optional<PngStartWriter> writer;
            if (name == stream) writer.emplace(work / stream);
            const HostRun result = run("render " + plugin("spitze") + " --in " + name + " -o out.png" + size);
            if (writer) {
                EXPECT_LT(writer->finish(), PngStartWriter::kTotal) << "the stream was read to its end";
            }
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            const std::string lead = "kuvhost: cannot read picture " + name + ": ";
            if (foreign) {
                EXPECT_EQ(result.err, lead + "not a PNG file\n");
            } else {
                ASSERT_EQ(result.err.rfind(lead, 0), 0u) << result.err;
                const std::string reason = result.err.substr(lead.size());
                EXPECT_GT(reason.size(), 1u) << result.err;
                EXPECT_NE(reason.find("PNG"), std::string::npos) << result.err;
                EXPECT_EQ(reason.find('\n'), reason.size() - 1) << result.err;
            }
            EXPECT_EQ(filesIn(work), before);
        }
    }
}

// A PNG longer than stb takes is refused by its size, not read into memory first.
TEST_F(Kuvhost, RefusesAPngLargerThanTheReaderTakes) {
    const fs::path work = folder / "work";
    writeBytes(work / "huge.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
    fs::resize_file(work / "huge.png", uint64_t(1) << 31);   // sparse: no disk taken
    const HostRun result = run("render " + plugin("spitze") + " --in huge.png -o out.png");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kuvhost: cannot read picture huge.png: larger than 2147483647 bytes\n");
    EXPECT_EQ(filesIn(work), std::vector<std::string>{"huge.png"});
}

// Valid PNGs of every kind, damaged at random from a fixed seed: the file itself, or its zlib
// stream or image data framed afresh, so that the damage also reaches the inflater and the
// filters. Each is read, with all the pixels it declares, or refused with a reason; the
// sanitizer build watches every read.
TEST_F(Kuvhost, ReadsOrRefusesThousandsOfDamagedPngs) {
    std::mt19937 random(20240611);
    const auto below = [&random](size_t end) {
        return std::uniform_int_distribution<size_t>(0, end - 1)(random);
    };
    // One to three bit flips, cuts, bytes inserted or deleted.
    const auto damage = [&below](std::vector<uint8_t>& bytes) {
        for (size_t times = 1 + below(3); times > 0 && !bytes.empty(); --times) {
            const size_t at = below(bytes.size());
            switch (below(4)) {
                case 0: bytes[at] ^= uint8_t(1 << below(8)); break;
                case 1: bytes.resize(at); break;
                case 2: {
                    std::vector<uint8_t> inserted(1 + below(16));
                    for (uint8_t& byte : inserted) byte = uint8_t(below(256));
                    bytes.insert(bytes.begin() + at, inserted.begin(), inserted.end());
                    break;
                }
                default: bytes.erase(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 1 + below(16)));
            }
        }
    };
    struct Original {
        PngLayout layout;
        std::vector<PngChunk> extra;
        std::vector<uint8_t> raw;
        size_t idatCount;
    };
    std::vector<Original> originals;
    for (const PngLayout& layout : everyLayout(13, 7)) {
        const uint32_t largest = (1u << layout.depth) - 1;
        Original original{layout, paletteFor(layout), {}, size_t(layout.depth == 8 ? 3 : 1)};
        original.raw = kuvtest::scanlines(
            layout, [&](int32_t, int32_t, int) { return uint16_t(below(largest + 1)); },
            [&](int32_t) { return uint8_t(below(5)); });
        // Transparency and a text chunk on some, to reach those readers too.
        std::vector<PngChunk>& extra = original.extra;
        if (layout.depth == 8 && layout.colourType == kuvtest::kPalette)
            extra.push_back({"tRNS", std::vector<uint8_t>(100, 7)});
        if (layout.depth == 16 && layout.colourType == kuvtest::kGrey) extra.push_back({"tRNS", {1, 2}});
        if (layout.depth == 16 && layout.colourType == kuvtest::kRgb)
            extra.push_back({"tRNS", {0, 1, 0, 2, 0, 3}});
        if (layout.interlaced) extra.push_back({"tEXt", bytesOf(std::string("Title\0damaged", 13))});
        originals.push_back(original);
    }

    const fs::path work = folder / "work";
    const auto readOrRefuse = [&work](const std::vector<uint8_t>& png, int round, bool& wasRead) {
        // A new file each round: some file systems flush a file that is truncated and written again.
        const fs::path file = work / ("damaged-" + std::to_string(round) + ".png");
        writeBytes(file, png);
        kuvhost::Picture picture;
        std::string error;
        wasRead = kuvhost::readPicture(file.string(), picture, error);
        fs::remove(file);
        const std::string lead = "cannot read picture " + file.string() + ": ";
        if (wasRead) {
            ASSERT_GT(picture.width, 0);
            ASSERT_GT(picture.height, 0);
            ASSERT_EQ(picture.rgb.size(), size_t(picture.width) * picture.height * 3);
        } else {
            ASSERT_EQ(error.rfind(lead, 0), 0u) << error;
            ASSERT_GT(error.size(), lead.size());
        }
    };
    for (const Original& original : originals) {
        bool wasRead = false;
        readOrRefuse(kuvtest::makePng(original.layout, original.extra, kuvtest::zlibStored(original.raw),
                                      original.idatCount),
                     -1, wasRead);
        ASSERT_TRUE(wasRead) << nameOf(original.layout);
    }
    int read = 0, refused = 0;
    for (int round = 0; round < 6000; ++round) {
        const Original& original = originals[below(originals.size())];
        std::vector<uint8_t> raw = original.raw;
        const size_t target = below(3);
        if (target == 0) damage(raw);
        std::vector<uint8_t> stream = kuvtest::zlibStored(raw);
        if (target == 1) damage(stream);
        std::vector<uint8_t> png = kuvtest::makePng(original.layout, original.extra, stream, original.idatCount);
        if (target == 2) damage(png);
        bool wasRead = false;
        SCOPED_TRACE("round " + std::to_string(round));
        readOrRefuse(png, round, wasRead);
        if (HasFatalFailure()) return;
        ++(wasRead ? read : refused);
    }
    // Both happen, or the damage never mattered or never got past the first look.
    EXPECT_GT(read, 500);
    EXPECT_GT(refused, 500);
}

// The stretch reads the source pixel each sample maps to: a source that lacks them is refused.
TEST(SourcePicture, WithoutThePixelsItDeclaresIsRefusedBeforeTheStretch) {
    const kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin("spitze");
    const kuvhost::Picture sources[] = {
        {0, 5, {}},
        {5, 0, {}},
        {4, 4, std::vector<uint8_t>(4 * 4 * 3 - 1, 7)},
    };
    for (const kuvhost::Picture& source : sources) {
        SCOPED_TRACE(std::to_string(source.width) + "x" + std::to_string(source.height) + ", " +
                     std::to_string(source.rgb.size()) + " bytes");
        kuvhost::RenderOptions options;
        options.width = 8;
        options.height = 8;
        options.source = &source;
        const kuvhost::RenderResult result = kuvhost::render(*plugin, options);
        EXPECT_EQ(result.error, "the source picture has no pixels, or fewer than its size");
        EXPECT_TRUE(result.painted.empty());
    }
}

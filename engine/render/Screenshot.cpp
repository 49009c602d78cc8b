/*
 * Turns a drawn frame into PNG files. Requested paths gather in the current EngineContext until a
 * frame is captured, when the pixels are read once and encoded for each path. The encoder
 * compresses nothing: it wraps the raw rows in stored blocks and adds the checksums the format
 * demands.
 */
#include "engine/render/Screenshot.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace {

std::vector<std::string>& Pending() { return EngineContext::Current().pendingScreenshots; }

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets an earlier result be passed as `crc` to continue over more
    // data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the checksum covers the type and the data. An empty
    // IEND is thus 12 bytes: length 0, four letters, checksum.
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(&out[start], out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: simple and always valid.
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t pos = 0;
    // A stored block's length has 16 bits, so 100000 bytes become a block of 65535 and a final one
    // of 34465. Running the body at least once gives empty input its required final block.
    do {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + len == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(len & 0xff));
        z.push_back(static_cast<std::uint8_t>(len >> 8));
        z.push_back(static_cast<std::uint8_t>(~len & 0xff));
        z.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + len));
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes: a single byte 5 gives a = 6 and b = 6, stored as
    // 0x00060006. The modulus keeps both sums within 16 bits.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    return z;
}

}  // namespace

void Screenshot::Request(const std::string& path) { Pending().push_back(path); }
bool Screenshot::IsRequested() { return !Pending().empty(); }
void Screenshot::Cancel() { Pending().clear(); }

void Screenshot::CaptureIfRequested(RenderDevice& device) {
    if (Pending().empty()) return;
    // The requests are taken out before reading, so a failed read is logged once for each path and
    // not tried again on the next frame.
    const std::vector<std::string> paths = std::move(Pending());
    Pending().clear();
    Image image;
    if (!device.ReadPixels(image)) {
        for (const std::string& path : paths) Log::Error("Screenshot " + path + ": the screen cannot be read.");
        return;
    }
    for (const std::string& path : paths) WritePng(image, path);
}

bool Screenshot::WritePng(const Image& image, const std::string& path) {
    std::vector<std::uint8_t> raw;
    // Each row is one filter byte plus four bytes a pixel: a 2 by 2 image needs 2 * (8 + 1) = 18
    // bytes.
    raw.reserve(static_cast<std::size_t>(image.height) * (image.width * 4 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        const std::uint8_t* row = image.Pixel(0, y);
        raw.insert(raw.end(), row, row + image.width * 4);
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(image.width));
    PutBig32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", ZlibStored(raw));
    Chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened also leaves the stream failed, so this test covers both
    // cases.
    if (!out) {
        Log::Error("Screenshot " + path + " cannot be written.");
        return false;
    }
    return true;
}

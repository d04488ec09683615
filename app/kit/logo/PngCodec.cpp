#include "PngCodec.h"

#include <QColorSpace>
#include <QImageReader>
#include <QSize>
#include <QtEndian>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace tarvik::kit::png {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// An ICC profile larger than this is not one.
constexpr std::size_t kMaxProfileBytes = 4 * 1024 * 1024;
// The most the rows being shrunk may take at once.
constexpr quint64 kMaxHeldBytes = 16 * 1024 * 1024;
// Below this the bound of a quarter of the picture does not apply: small pictures cost nothing.
constexpr quint64 kMinHeldBytes = 1024 * 1024;

quint32 readBE(const std::uint8_t* p) {
    return qFromBigEndian<quint32>(p);
}

// What the chunks before the pixels say.
struct Header {
    quint32 width = 0, height = 0;
    int depth = 0, colourType = -1, interlace = 0;
    std::array<std::array<std::uint8_t, 4>, 256> palette{};
    int paletteSize = 0;
    bool colourKey = false; // tRNS outside a palette
    std::optional<QByteArray> iccProfile;
    bool sRGB = false;
    double gamma = 0;
    QByteArray pixels; // the IDAT chunks joined
};

int channelsOf(int colourType) {
    switch (colourType) {
    case 0:
        return 1; // grey
    case 2:
        return 3; // RGB
    case 3:
        return 1; // palette index
    case 4:
        return 2; // grey and alpha
    case 6:
        return 4; // RGBA
    default:
        return 0;
    }
}

std::optional<QByteArray> inflateProfile(const std::uint8_t* data, std::size_t size) {
    auto state = std::make_unique<inflate_state>();
    for (std::size_t room = std::max<std::size_t>(size * 4, 4096); room <= kMaxProfileBytes; room *= 2) {
        QByteArray out(qsizetype(room), Qt::Uninitialized);
        isal_inflate_init(state.get());
        state->crc_flag = ISAL_ZLIB;
        state->next_in = const_cast<std::uint8_t*>(data);
        state->avail_in = quint32(size);
        state->next_out = reinterpret_cast<std::uint8_t*>(out.data());
        state->avail_out = quint32(out.size());
        const int result = isal_inflate_stateless(state.get());
        if (result == ISAL_DECOMP_OK) {
            out.truncate(qsizetype(state->total_out));
            return out;
        }
        if (result != ISAL_OUT_OVERFLOW)
            return std::nullopt;
    }
    return std::nullopt;
}

// Walks the chunks (every checksum checked) up to IEND.
std::optional<Header> readChunks(const QByteArray& data) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.constData());
    const std::size_t n = std::size_t(data.size());
    if (n < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), p))
        return std::nullopt;
    Header h;
    bool sawHeader = false, sawEnd = false;
    for (std::size_t at = kSignature.size(); at + 12 <= n;) {
        const quint32 length = readBE(p + at);
        if (length > n - at - 12)
            return std::nullopt;
        const std::uint8_t* type = p + at + 4;
        const std::uint8_t* body = type + 4;
        if (crc32_gzip_refl(0, type, 4 + std::uint64_t(length)) != readBE(body + length))
            return std::nullopt;
        const auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if (!sawHeader && !is("IHDR"))
            return std::nullopt;
        if (is("IHDR")) {
            if (sawHeader || length != 13 || body[10] != 0 || body[11] != 0)
                return std::nullopt;
            sawHeader = true;
            h.width = readBE(body);
            h.height = readBE(body + 4);
            h.depth = body[8];
            h.colourType = body[9];
            h.interlace = body[12];
        } else if (is("PLTE")) {
            if (length % 3 != 0 || length / 3 > 256)
                return std::nullopt;
            h.paletteSize = int(length / 3);
            for (int i = 0; i < h.paletteSize; ++i)
                h.palette[i] = {body[i * 3], body[i * 3 + 1], body[i * 3 + 2], 255};
        } else if (is("tRNS")) {
            if (h.colourType != 3) {
                h.colourKey = true;
            } else {
                for (quint32 i = 0; i < length && i < 256; ++i)
                    h.palette[i][3] = body[i];
            }
        } else if (is("iCCP")) {
            const auto* nameEnd = static_cast<const std::uint8_t*>(std::memchr(body, 0, length));
            if (nameEnd && std::size_t(nameEnd - body) + 2 <= length && nameEnd[1] == 0)
                h.iccProfile = inflateProfile(nameEnd + 2, length - std::size_t(nameEnd - body) - 2);
        } else if (is("sRGB")) {
            h.sRGB = true;
        } else if (is("gAMA")) {
            if (length == 4)
                h.gamma = readBE(body) / 100000.0;
        } else if (is("IDAT")) {
            h.pixels.append(reinterpret_cast<const char*>(body), qsizetype(length));
        } else if (is("IEND")) {
            sawEnd = true;
            break;
        } else if ((type[0] & 0x20) == 0) {
            return std::nullopt; // a critical chunk this reader does not know
        }
        at += 12 + std::size_t(length);
    }
    if (!sawHeader || !sawEnd || h.pixels.isEmpty())
        return std::nullopt;
    return h;
}

QColorSpace colourSpaceOf(const Header& h) {
    if (h.iccProfile) {
        const QColorSpace fromProfile = QColorSpace::fromIccProfile(*h.iccProfile);
        if (fromProfile.isValid())
            return fromProfile;
    }
    if (h.sRGB)
        return QColorSpace(QColorSpace::SRgb);
    if (h.gamma > 0)
        return QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma,
                           float(1.0 / h.gamma));
    return {};
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Four byte sums (each modulo 256) in one word.
quint32 addBytes(quint32 a, quint32 b) {
    return ((a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu)) ^ ((a ^ b) & 0x80808080u);
}

// row[i] += above[i], sixteen bytes at a time (the build's optimisation level does not vectorise
// a loop whose length it cannot see).
void addRows(std::uint8_t* row, const std::uint8_t* above, std::size_t size) {
    using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        Bytes16 a, b;
        std::memcpy(&a, row + i, 16);
        std::memcpy(&b, above + i, 16);
        a += b;
        std::memcpy(row + i, &a, 16);
    }
    for (; i < size; ++i)
        row[i] = std::uint8_t(row[i] + above[i]);
}

// Undoes one row's filter in place; `above` is the row before, already undone (none for the first).
bool unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t stride, std::size_t bpp) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        if (bpp == 4) {
            // A pixel at a time: four byte sums in one word.
            quint32 left = 0;
            for (std::size_t i = 0; i + 4 <= stride; i += 4) {
                quint32 here;
                std::memcpy(&here, row + i, 4);
                left = addBytes(here, left);
                std::memcpy(row + i, &left, 4);
            }
        } else {
            for (std::size_t i = bpp; i < stride; ++i)
                row[i] = std::uint8_t(row[i] + row[i - bpp]);
        }
        return true;
    case 2:
        if (above)
            addRows(row, above, stride);
        return true;
    case 3:
        for (std::size_t i = 0; i < stride; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int up = above ? above[i] : 0;
            row[i] = std::uint8_t(row[i] + ((left + up) >> 1));
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < stride; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= bpp ? above[i - bpp] : 0;
            row[i] = std::uint8_t(row[i] + paeth(left, up, upLeft));
        }
        return true;
    default:
        return false;
    }
}

// One row of any taken colour type as RGBA.
void toRGBA(const Header& h, const std::uint8_t* from, std::uint8_t* to, quint32 width) {
    switch (h.colourType) {
    case 0:
        for (quint32 x = 0; x < width; ++x, to += 4)
            to[0] = to[1] = to[2] = from[x], to[3] = 255;
        break;
    case 2:
        for (quint32 x = 0; x < width; ++x, to += 4, from += 3)
            to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
        break;
    case 3:
        for (quint32 x = 0; x < width; ++x, to += 4)
            std::memcpy(to, h.palette[from[x]].data(), 4);
        break;
    case 4:
        for (quint32 x = 0; x < width; ++x, to += 4, from += 2)
            to[0] = to[1] = to[2] = from[0], to[3] = from[1];
        break;
    default:
        std::memcpy(to, from, std::size_t(width) * 4);
        break;
    }
}

} // namespace

std::optional<Shrunk> decodeShrunk(const QByteArray& data, int maxPixelSize) {
    if (maxPixelSize < 1)
        return std::nullopt;
    auto header = readChunks(data);
    if (!header)
        return std::nullopt;
    const Header& h = *header;
    const int channels = channelsOf(h.colourType);
    if (channels == 0 || h.depth != 8 || h.interlace != 0 || h.colourKey || h.width == 0 || h.height == 0 ||
        (h.colourType == 3 && h.paletteSize == 0))
        return std::nullopt;
    if (std::max(h.width, h.height) <= quint32(maxPixelSize) || h.width > 0x7fffffff || h.height > 0x7fffffff)
        return std::nullopt;
    const quint64 limit = quint64(std::max(0, QImageReader::allocationLimit())) * 1024 * 1024;
    if (limit > 0 && quint64(h.width) * h.height * 4 > limit)
        return std::nullopt;
    const QSize target =
        QSize(int(h.width), int(h.height)).scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio);
    const int outW = target.width(), outH = target.height();
    if (outW < 1 || outH < 1)
        return std::nullopt;
    // The most source pixels one output pixel sums; past this the 32-bit sums could overflow.
    const quint64 widest = (h.width + outW - 1) / outW, tallest = (h.height + outH - 1) / outH;
    if (widest * tallest > 65000)
        return std::nullopt;

    Shrunk out{outW, outH, std::vector<std::uint8_t>(std::size_t(outW) * std::size_t(outH) * 4), {}, 0};
    // The source columns and rows each output pixel averages: [start[i], start[i + 1]).
    const auto starts = [](quint32 from, int to) {
        std::vector<quint32> start(std::size_t(to) + 1, from);
        for (quint32 i = from; i-- > 0;)
            start[std::size_t(quint64(i) * to / from)] = i;
        return start;
    };
    const std::vector<quint32> columnStart = starts(h.width, outW);
    const std::vector<quint32> rowStart = starts(h.height, outH);
    std::uint8_t* const bits = out.rgba.data();
    const std::size_t bytesPerLine = std::size_t(outW) * 4;

    // The rows are inflated a group of output rows at a time into a ring of slots, never the whole
    // picture: this thread inflates and undoes the filters in order (each row's depends on the row
    // above), helpers average the groups as they are ready and hand their slots back.
    //
    // What the ring holds is bounded (kMaxHeldBytes, and a quarter of the whole picture, which this
    // reader is meant to spare, or kMinHeldBytes when that is more): groups of fewer output rows and fewer
    // slots where a picture's rows are long or many source rows make one output row. A picture of which not
    // even one output row's source rows fit is left to Qt's reader.
    const std::size_t stride = std::size_t(h.width) * std::size_t(channels);
    const std::size_t rowBytes = stride + 1; // the filter byte first
    const quint64 budget =
        std::min<quint64>(kMaxHeldBytes, std::max<quint64>(kMinHeldBytes, quint64(h.width) * h.height));
    int groupRows = 0, groups = 0, helperCount = 0, slotCount = 0;
    quint32 tallestGroup = 0;
    for (const int rows : {8, 4, 2, 1}) {
        const int count = (outH + rows - 1) / rows;
        quint32 tallest = 0;
        for (int g = 0; g < count; ++g)
            tallest = std::max(tallest, rowStart[std::size_t(std::min(outH, (g + 1) * rows))] -
                                            rowStart[std::size_t(g) * std::size_t(rows)]);
        const int helpers = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, std::min(4, count));
        // Besides the ring: the last row undone, and each helper's row in RGBA and its sums.
        const quint64 besides = stride + quint64(helpers) * (quint64(h.width) * 4 + quint64(outW) * 16);
        const quint64 fitting = budget > besides ? (budget - besides) / (quint64(tallest) * rowBytes) : 0;
        const int slots = int(std::min<quint64>(quint64(4 * helpers + 2), fitting));
        if (slots >= 2 || (rows == 1 && slots == 1)) {
            groupRows = rows, groups = count, helperCount = helpers, slotCount = slots,
            tallestGroup = tallest;
            break;
        }
    }
    if (slotCount == 0)
        return std::nullopt;
    const auto groupFirst = [&](int g) { return rowStart[std::size_t(g) * std::size_t(groupRows)]; };
    const auto groupEnd = [&](int g) { return rowStart[std::size_t(std::min(outH, (g + 1) * groupRows))]; };
    std::vector<std::uint8_t> ring(std::size_t(slotCount) * tallestGroup * rowBytes);
    out.heldBytes =
        ring.size() + stride + std::size_t(helperCount) * (std::size_t(h.width) * 4 + std::size_t(outW) * 16);
    const auto slotOf = [&](int g) {
        return ring.data() + std::size_t(g % slotCount) * tallestGroup * rowBytes;
    };

    std::atomic<int> produced{0}; // groups whose rows are ready
    std::atomic<bool> failed{false};
    // A slot holds group g, g + slotCount, ...: the group it may take next. Helpers take groups in
    // order as they come free, so a helper the system runs late holds back only its own group.
    std::vector<std::atomic<int>> slotFreeFor(static_cast<std::size_t>(slotCount));
    for (int k = 0; k < slotCount; ++k)
        slotFreeFor[std::size_t(k)].store(k);

    std::atomic<int> next{0}; // the next group a helper takes
    const auto shrinkGroups = [&] {
        std::vector<quint32> sums(std::size_t(outW) * 4);
        std::vector<std::uint8_t> rgba(h.colourType == 6 ? 0 : std::size_t(h.width) * 4);
        for (int g = next.fetch_add(1); g < groups; g = next.fetch_add(1)) {
            for (int now = produced.load(std::memory_order_acquire); now <= g;
                 now = produced.load(std::memory_order_acquire))
                produced.wait(now, std::memory_order_acquire);
            if (failed.load(std::memory_order_acquire))
                return;
            const std::uint8_t* slot = slotOf(g);
            const quint32 first = groupFirst(g);
            for (int oy = g * groupRows; oy < std::min(outH, (g + 1) * groupRows); ++oy) {
                std::fill(sums.begin(), sums.end(), 0);
                const quint32 end = rowStart[std::size_t(oy) + 1];
                for (quint32 y = rowStart[std::size_t(oy)]; y < end; ++y) {
                    const std::uint8_t* px = slot + std::size_t(y - first) * rowBytes + 1;
                    if (h.colourType != 6) {
                        toRGBA(h, px, rgba.data(), h.width);
                        px = rgba.data();
                    }
                    for (int ox = 0; ox < outW; ++ox) {
                        quint32 r = 0, gr = 0, b = 0, a = 0;
                        const std::uint8_t* stop =
                            px +
                            std::size_t(columnStart[std::size_t(ox) + 1] - columnStart[std::size_t(ox)]) * 4;
                        for (; px < stop; px += 4) {
                            const quint32 alpha = px[3];
                            r += px[0] * alpha;
                            gr += px[1] * alpha;
                            b += px[2] * alpha;
                            a += alpha;
                        }
                        quint32* sum = &sums[std::size_t(ox) * 4];
                        sum[0] += r, sum[1] += gr, sum[2] += b, sum[3] += a;
                    }
                }
                // Colours weighted by their alpha, so that clear pixels lend none of theirs.
                const quint32 rows = end - rowStart[std::size_t(oy)];
                std::uint8_t* line = bits + std::size_t(oy) * bytesPerLine;
                for (int ox = 0; ox < outW; ++ox) {
                    const quint32 count =
                        (columnStart[std::size_t(ox) + 1] - columnStart[std::size_t(ox)]) * rows;
                    const quint32* sum = &sums[std::size_t(ox) * 4];
                    const quint32 alpha = sum[3];
                    for (int c = 0; c < 3; ++c)
                        line[ox * 4 + c] = alpha == 0 ? 0 : std::uint8_t((sum[c] + alpha / 2) / alpha);
                    line[ox * 4 + 3] = std::uint8_t((alpha + count / 2) / count);
                }
            }
            auto& slotFree = slotFreeFor[std::size_t(g % slotCount)];
            slotFree.store(g + slotCount, std::memory_order_release);
            slotFree.notify_all();
        }
    };

    const auto fail = [&] {
        failed.store(true, std::memory_order_release);
        produced.store(groups, std::memory_order_release);
        produced.notify_all();
    };
    std::vector<std::thread> helpers;
    try {
        for (int i = 0; i < helperCount; ++i)
            helpers.emplace_back(shrinkGroups);
    } catch (const std::system_error&) {
        fail(); // no threads to be had: Qt's reader takes it
    }

    auto state = std::make_unique<inflate_state>();
    isal_inflate_init(state.get());
    state->crc_flag = ISAL_ZLIB;
    state->next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(h.pixels.constData()));
    state->avail_in = quint32(h.pixels.size());
    std::vector<std::uint8_t> lastRow(stride);
    bool haveAbove = false;
    for (int g = 0; g < groups && !failed.load(); ++g) {
        auto& slotFree = slotFreeFor[std::size_t(g % slotCount)];
        for (int now = slotFree.load(std::memory_order_acquire); now < g;
             now = slotFree.load(std::memory_order_acquire))
            slotFree.wait(now, std::memory_order_acquire);
        std::uint8_t* slot = slotOf(g);
        const quint32 rows = groupEnd(g) - groupFirst(g);
        state->next_out = slot;
        state->avail_out = quint32(std::size_t(rows) * rowBytes);
        while (state->avail_out > 0) {
            const quint32 before = state->avail_out;
            if (isal_inflate(state.get()) != ISAL_DECOMP_OK || state->avail_out == before)
                break; // damaged, or the rows end early
        }
        if (state->avail_out > 0) {
            fail();
            break;
        }
        for (quint32 i = 0; i < rows; ++i) {
            std::uint8_t* row = slot + std::size_t(i) * rowBytes;
            const std::uint8_t* above = i > 0 ? row - rowBytes + 1 : (haveAbove ? lastRow.data() : nullptr);
            if (!unfilter(row[0], row + 1, above, stride, std::size_t(channels))) {
                fail();
                break;
            }
        }
        if (failed.load())
            break;
        if (rows > 0) {
            std::memcpy(lastRow.data(), slot + std::size_t(rows - 1) * rowBytes + 1, stride);
            haveAbove = true;
        }
        produced.store(g + 1, std::memory_order_release);
        produced.notify_all();
    }
    for (auto& helper : helpers)
        helper.join();
    if (failed.load())
        return std::nullopt;
    out.colourSpace = colourSpaceOf(h);
    return out;
}

std::optional<QByteArray> encodeRGBA(const std::uint8_t* rgba, int width, int height) {
    if (width < 1 || height < 1 || !rgba)
        return std::nullopt;
    const std::size_t stride = std::size_t(width) * 4;
    // The fastest level: a cleaned logo is mostly flat, and it is written again on every change.
    auto stream = std::make_unique<isal_zstream>();
    isal_deflate_init(stream.get());
    std::vector<std::uint8_t> levelBuffer(ISAL_DEF_LVL1_DEFAULT);
    stream->level = 1;
    stream->level_buf = levelBuffer.data();
    stream->level_buf_size = quint32(levelBuffer.size());
    stream->gzip_flag = IGZIP_ZLIB;
    QByteArray deflated(qsizetype(std::min<std::size_t>(stride * std::size_t(height) / 4 + 1024, 64 << 20)),
                        Qt::Uninitialized);
    std::size_t written = 0;
    const auto feed = [&](const std::uint8_t* bytes, std::size_t size, bool last) {
        stream->next_in = const_cast<std::uint8_t*>(bytes);
        stream->avail_in = quint32(size);
        stream->end_of_stream = last ? 1 : 0;
        for (;;) {
            if (written == std::size_t(deflated.size()))
                deflated.resize(deflated.size() * 2);
            stream->next_out = reinterpret_cast<std::uint8_t*>(deflated.data()) + written;
            stream->avail_out = quint32(std::size_t(deflated.size()) - written);
            const quint32 room = stream->avail_out;
            if (isal_deflate(stream.get()) != COMP_OK)
                return false;
            written += room - stream->avail_out;
            if (stream->avail_in == 0 && (!last || stream->internal_state.state == ZSTATE_END))
                return true;
        }
    };
    // Each row is filtered by its left neighbour or by the row above, whichever leaves the smaller
    // sum of (signed) bytes: the usual guess at what compresses better.
    std::vector<std::uint8_t> sub(stride + 1), up(stride + 1);
    sub[0] = 1;
    up[0] = 2;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + std::size_t(y) * stride;
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        quint64 subCost = 0, upCost = 0;
        for (std::size_t i = 0; i < stride; ++i) {
            const auto s = std::uint8_t(row[i] - (i >= 4 ? row[i - 4] : 0));
            const auto u = std::uint8_t(row[i] - (above ? above[i] : 0));
            sub[i + 1] = s;
            up[i + 1] = u;
            subCost += quint64(std::abs(int(std::int8_t(s))));
            upCost += quint64(std::abs(int(std::int8_t(u))));
        }
        const bool useUp = above && upCost < subCost;
        if (!feed(useUp ? up.data() : sub.data(), stride + 1, y + 1 == height))
            return std::nullopt;
    }
    deflated.truncate(qsizetype(written));

    QByteArray out(reinterpret_cast<const char*>(kSignature.data()), qsizetype(kSignature.size()));
    const auto chunk = [&out](const char* type, const QByteArray& body) {
        std::uint8_t word[4];
        qToBigEndian<quint32>(quint32(body.size()), word);
        out.append(reinterpret_cast<const char*>(word), 4);
        const qsizetype typeAt = out.size();
        out.append(type, 4);
        out.append(body);
        const auto* start = reinterpret_cast<const std::uint8_t*>(out.constData()) + typeAt;
        qToBigEndian<quint32>(crc32_gzip_refl(0, start, std::uint64_t(out.size() - typeAt)), word);
        out.append(reinterpret_cast<const char*>(word), 4);
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits a channel
    header[9] = 6; // RGBA
    chunk("IHDR", header);
    chunk("sRGB", QByteArray(1, '\0')); // perceptual
    chunk("IDAT", deflated);
    chunk("IEND", QByteArray());
    return out;
}

} // namespace tarvik::kit::png

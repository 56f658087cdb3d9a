// The kernels once more, written over vectors of N pixels instead of single
// pixels. Included by each instruction set's file (BlitKernels_SSE2.cpp and
// the others) after it defines QUIBB_SIMD_TARGET, the attribute that lets
// the compiler use that set, QUIBB_SIMD_INLINE, the same for the small
// helpers that must melt into the loops, and its Isa: the vector operations
// in that set's instructions. Everything here has internal linkage, so each
// including file gets its own copy built for its own instructions, and
// nothing built for one instruction set can end up called on a processor
// that only the plain path suits.
//
// Every result is bit for bit the plain kernels' (BlitKernels.cpp). The
// arithmetic is the same integer arithmetic in 16-bit lanes: a channel
// times a weight is at most 63 * 255 = 16065, so the blend's sums, and the
// tint's products taken as the high half of a 16 x 16-bit multiply, fit
// a lane exactly.
//
// Isa provides, all static and built with QUIBB_SIMD_INLINE:
//   V, N                   a vector of N 16-bit lanes (or 2N bytes)
//   Mask                   a per-lane truth
//   Set, Load, Store, LoadAlphas (N bytes into N lanes), Reverse (lane order)
//   Add, Sub, MulLo, MulHi (unsigned), And, Or, ShiftLeft<k>, ShiftRight<k>
//   AtMost2, AtLeast253, Equal, All, None, Either, Select(mask, where set, where clear)
//   LoadBytes, StoreBytes, ReverseBytes, MaxBytes (unsigned),
//   ByteMask, allBytes, BytesAtMost, BytesAtLeast (unsigned; a bit per byte)
//   StoreWide (N 32-bit pixels, high and low halves from two vectors)
//   Palette, LoadPalette, LookUp (a palette's colours of N indices 0..255)
//   maskedParts and, when true, LoadPart, LoadAlphasPart and StorePart for
//   the first count < N lanes and LoadBytesPart for the first count < 2N
//   bytes; without them a row's end goes through buffers.
//   Half (optional): a narrower Isa for palette runs shorter than N.

#include "render/PaletteRunWalk.h"

#include <type_traits>

namespace {

template <class Isa>
using Vector = typename Isa::V;

// A colour per lane taken apart: red and blue 0..31, green 0..63.
template <class Isa>
struct Channels {
    Vector<Isa> r, g, b;
};

// The call's fixed values, spread over a vector each.
template <class Isa>
struct KernelConstants {
    Vector<Isa> color;
    Channels<Isa> colorChannels;
    Vector<Isa> tintRed;   // red of the tint: (s & 0xF800) * red >> 16 is the tinted red
    Vector<Isa> tintGreen; // green << 5: (s & 0x07E0) * (green << 5) >> 16 is the tinted green
    Vector<Isa> tintBlue;  // blue << 11: (s & 0x1F) * (blue << 11) >> 16 is the tinted blue
    Vector<Isa> opacity;
    Vector<Isa> opacityComplement; // 255 - opacity
    // The weight of a source alpha of 255 under the opacity, and whether it
    // blends (3..252).
    Vector<Isa> fullWeight;
    Vector<Isa> fullWeightComplement;
    bool fullWeightBlends;

    QUIBB_SIMD_INLINE KernelConstants(uint16_t tint, unsigned alpha)
        : color(Isa::Set(tint))
        , colorChannels{Isa::Set(uint16_t(tint >> 11)),
                        Isa::Set(uint16_t((tint >> 5) & 0x3F)),
                        Isa::Set(uint16_t(tint & 0x1F))}
        , tintRed(Isa::Set(uint16_t(tint >> 11)))
        , tintGreen(Isa::Set(uint16_t(((tint >> 5) & 0x3F) << 5)))
        , tintBlue(Isa::Set(uint16_t((tint & 0x1F) << 11)))
        , opacity(Isa::Set(uint16_t(alpha)))
        , opacityComplement(Isa::Set(uint16_t(255 - alpha)))
        , fullWeight(Isa::Set(uint16_t((255 * alpha) >> 8)))
        , fullWeightComplement(Isa::Set(uint16_t(255 - ((255 * alpha) >> 8))))
        , fullWeightBlends(((255 * alpha) >> 8) > 2 && ((255 * alpha) >> 8) < 253)
    { }
};

template <class Isa>
QUIBB_SIMD_INLINE Channels<Isa> Split(Vector<Isa> c)
{
    return {Isa::template ShiftRight<11>(c),
            Isa::And(Isa::template ShiftRight<5>(c), Isa::Set(0x3F)),
            Isa::And(c, Isa::Set(0x1F))};
}

template <class Isa>
QUIBB_SIMD_INLINE Vector<Isa> Pack(const Channels<Isa>& c)
{
    return Isa::Or(Isa::Or(Isa::template ShiftLeft<11>(c.r), Isa::template ShiftLeft<5>(c.g)), c.b);
}

// Modulate565 per lane, channel by channel. Each channel is multiplied
// where it lies, and the high half of the product is the channel product
// divided by 32 (or 64), truncated: (r << 11) * t >> 16 = r * t >> 5,
// (g << 5) * (t << 5) >> 16 = g * t >> 6 and b * (t << 11) >> 16 = b * t >> 5.
template <class Isa>
QUIBB_SIMD_INLINE Channels<Isa> ModulateChannels(Vector<Isa> s, const KernelConstants<Isa>& k)
{
    return {Isa::MulHi(Isa::And(s, Isa::Set(0xF800)), k.tintRed),
            Isa::MulHi(Isa::And(s, Isa::Set(0x07E0)), k.tintGreen),
            Isa::MulHi(Isa::And(s, Isa::Set(0x001F)), k.tintBlue)};
}

template <class Isa>
QUIBB_SIMD_INLINE Vector<Isa> Modulate(Vector<Isa> s, const KernelConstants<Isa>& k)
{
    return Pack<Isa>(ModulateChannels<Isa>(s, k));
}

// BlendChannels565 per lane, weight a and its complement n = 255 - a, the
// source already taken apart. The channel sums are put back without a
// second mask where the shift already clears the neighbours: (r >> 8) << 11
// is (r << 3) & 0xF800, (g >> 8) << 5 is (g >> 3) & 0x07E0.
template <class Isa>
QUIBB_SIMD_INLINE Vector<Isa> BlendChannels(Vector<Isa> d, const Channels<Isa>& s, Vector<Isa> a,
                                            Vector<Isa> n)
{
    const Channels<Isa> t = Split<Isa>(d);
    const Vector<Isa> r = Isa::Add(Isa::MulLo(t.r, n), Isa::MulLo(s.r, a));
    const Vector<Isa> g = Isa::Add(Isa::MulLo(t.g, n), Isa::MulLo(s.g, a));
    const Vector<Isa> b = Isa::Add(Isa::MulLo(t.b, n), Isa::MulLo(s.b, a));
    return Isa::Or(Isa::Or(Isa::And(Isa::template ShiftLeft<3>(r), Isa::Set(0xF800)),
                           Isa::And(Isa::template ShiftRight<3>(g), Isa::Set(0x07E0))),
                   Isa::template ShiftRight<8>(b));
}

// (alpha * opacity) >> 8 of every byte, in place: the even and the odd
// bytes each multiplied in their own lanes, the product's high half being
// alpha * (opacity << 8) >> 16.
template <class Isa>
QUIBB_SIMD_INLINE Vector<Isa> ScaleBytes(Vector<Isa> bytes, const KernelConstants<Isa>& k)
{
    const Vector<Isa> factor = Isa::template ShiftLeft<8>(k.opacity);
    const Vector<Isa> even = Isa::MulHi(Isa::And(bytes, Isa::Set(0x00FF)), factor);
    const Vector<Isa> odd = Isa::MulHi(Isa::template ShiftRight<8>(bytes), factor);
    return Isa::Or(even, Isa::template ShiftLeft<8>(odd));
}

// The colour a kernel draws from a block's source colours (any vector for
// the masks, which draw the call's colour), taken apart and whole.
template <class Isa, class Source>
QUIBB_SIMD_INLINE Channels<Isa> DrawnChannels(Vector<Isa> source, const KernelConstants<Isa>& k)
{
    if constexpr (std::is_same_v<Source, TintedSource>) {
        return ModulateChannels<Isa>(source, k);
    } else if constexpr (std::is_same_v<Source, ConstantSource>) {
        return k.colorChannels;
    } else {
        return Split<Isa>(source);
    }
}

template <class Isa, class Source>
QUIBB_SIMD_INLINE Vector<Isa> Drawn(Vector<Isa> source, const Channels<Isa>& channels,
                                    const KernelConstants<Isa>& k)
{
    if constexpr (std::is_same_v<Source, TintedSource>) {
        return Pack<Isa>(channels);
    } else if constexpr (std::is_same_v<Source, ConstantSource>) {
        return k.color;
    } else {
        return source;
    }
}

// The source colours of a block, when the kernel reads them.
template <class Isa, class Source, class Block>
QUIBB_SIMD_INLINE Vector<Isa> SourceColors(const Block& block, const KernelConstants<Isa>& k)
{
    if constexpr (Source::readsColor) {
        return block.Colors();
    } else {
        return k.color;
    }
}

template <class Isa, class Weight>
QUIBB_SIMD_INLINE Vector<Isa> Weights(Vector<Isa> alphas, const KernelConstants<Isa>& k)
{
    if constexpr (std::is_same_v<Weight, SourceAlphaOpacityWeight>) {
        return Isa::template ShiftRight<8>(Isa::MulLo(alphas, k.opacity));
    } else {
        return alphas;
    }
}

// An entry of a source plane the kernel reads; a plane it does not read may
// be null, and no pointer is formed into it.
template <bool Reads, class Entry>
inline const Entry* EntryAt(const Entry* plane, ptrdiff_t entry)
{
    if constexpr (Reads) {
        return plane + entry;
    } else {
        return nullptr;
    }
}

// Where one block of N pixels is read and written. A block of a whole
// vector reads the planes in place, forwards or backwards; the last block
// of a row, and every block of a turned walk, goes through small buffers.
template <class Isa>
struct ForwardBlock {
    uint16_t* target;
    const uint16_t* color;
    const uint8_t* alpha;

    QUIBB_SIMD_INLINE Vector<Isa> Colors() const { return Isa::Load(color); }
    QUIBB_SIMD_INLINE Vector<Isa> Alphas() const { return Isa::LoadAlphas(alpha); }
    QUIBB_SIMD_INLINE Vector<Isa> Target() const { return Isa::Load(target); }
    QUIBB_SIMD_INLINE void Write(Vector<Isa> v) const { Isa::Store(target, v); }
};

// color and alpha point at the block's last source entry, read first.
template <class Isa>
struct BackwardBlock {
    uint16_t* target;
    const uint16_t* color;
    const uint8_t* alpha;

    QUIBB_SIMD_INLINE Vector<Isa> Colors() const { return Isa::Reverse(Isa::Load(color)); }
    QUIBB_SIMD_INLINE Vector<Isa> Alphas() const { return Isa::Reverse(Isa::LoadAlphas(alpha)); }
    QUIBB_SIMD_INLINE Vector<Isa> Target() const { return Isa::Load(target); }
    QUIBB_SIMD_INLINE void Write(Vector<Isa> v) const { Isa::Store(target, v); }
};

// The first count < N entries of a forward block.
template <class Isa>
struct PartBlock {
    uint16_t* target;
    const uint16_t* color;
    const uint8_t* alpha;
    int count;

    QUIBB_SIMD_INLINE Vector<Isa> Colors() const { return Isa::LoadPart(color, count); }
    QUIBB_SIMD_INLINE Vector<Isa> Alphas() const { return Isa::LoadAlphasPart(alpha, count); }
    QUIBB_SIMD_INLINE Vector<Isa> Target() const { return Isa::LoadPart(target, count); }
    QUIBB_SIMD_INLINE void Write(Vector<Isa> v) const { Isa::StorePart(target, v, count); }
};

// The drawn colours of a block whose source alphas are all 255: the
// source alpha is the weight, and with an opacity the call's one weight
// (255 * opacity) >> 8 (fullWeight, already known to be between 3 and 252
// when it blends).
template <class Isa, class Source, class Weight, class Block>
QUIBB_SIMD_INLINE void DrawOpaqueBlock(const Block& block, const KernelConstants<Isa>& k)
{
    const Vector<Isa> source = SourceColors<Isa, Source>(block, k);
    const Channels<Isa> channels = DrawnChannels<Isa, Source>(source, k);
    if constexpr (std::is_same_v<Weight, SourceAlphaOpacityWeight>) {
        block.Write(BlendChannels<Isa>(block.Target(), channels, k.fullWeight, k.fullWeightComplement));
    } else {
        block.Write(Drawn<Isa, Source>(source, channels, k));
    }
}

// A block whose result is kept instead of written.
template <class Isa, class Block>
struct KeptBlock {
    Block block;
    Vector<Isa>* kept;
    bool* written;

    QUIBB_SIMD_INLINE Vector<Isa> Colors() const { return block.Colors(); }
    QUIBB_SIMD_INLINE Vector<Isa> Alphas() const { return block.Alphas(); }
    QUIBB_SIMD_INLINE Vector<Isa> Target() const { return block.Target(); }
    QUIBB_SIMD_INLINE void Write(Vector<Isa> v) const
    {
        *kept = v;
        *written = true;
    }
};

// One block of a colour operation. Blocks of near-transparent weights are
// left alone and blocks of near-opaque ones are written without blending;
// the others blend every lane and keep, lane by lane, the target (weight up
// to 2) or the drawn colour (from 253).
template <class Isa, class Source, class Weight, class Block>
QUIBB_SIMD_INLINE void DrawBlock(const Block& block, const KernelConstants<Isa>& k)
{
    using V = Vector<Isa>;
    if constexpr (!Weight::blends) {
        const V source = SourceColors<Isa, Source>(block, k);
        block.Write(Drawn<Isa, Source>(source, DrawnChannels<Isa, Source>(source, k), k));
    } else if constexpr (!Weight::readsAlpha) {
        // One weight for the call, already known to be between 3 and 252.
        const Channels<Isa> s = DrawnChannels<Isa, Source>(SourceColors<Isa, Source>(block, k), k);
        block.Write(BlendChannels<Isa>(block.Target(), s, k.opacity, k.opacityComplement));
    } else {
        const V w = Weights<Isa, Weight>(block.Alphas(), k);
        const typename Isa::Mask low = Isa::AtMost2(w);
        if (Isa::All(low)) {
            return;
        }
        const typename Isa::Mask high = Isa::AtLeast253(w);
        const V source = SourceColors<Isa, Source>(block, k);
        const Channels<Isa> channels = DrawnChannels<Isa, Source>(source, k);
        if (Isa::All(high)) {
            block.Write(Drawn<Isa, Source>(source, channels, k));
            return;
        }
        const V d = block.Target();
        const typename Isa::Mask ends = Isa::Either(low, high);
        if (Isa::None(ends)) {
            block.Write(BlendChannels<Isa>(d, channels, w, Isa::Sub(Isa::Set(255), w)));
        } else if (Isa::All(ends)) {
            block.Write(Isa::Select(high, Drawn<Isa, Source>(source, channels, k), d));
        } else {
            const V blended = BlendChannels<Isa>(d, channels, w, Isa::Sub(Isa::Set(255), w));
            block.Write(
                Isa::Select(ends, Isa::Select(high, Drawn<Isa, Source>(source, channels, k), d), blended));
        }
    }
}

// A block whose weights are all between 3 and 252: every lane blends.
template <class Isa, class Source, class Weight, class Block>
QUIBB_SIMD_INLINE void DrawBlendedBlock(const Block& block, const KernelConstants<Isa>& k)
{
    const Vector<Isa> w = Weights<Isa, Weight>(block.Alphas(), k);
    const Channels<Isa> s = DrawnChannels<Isa, Source>(SourceColors<Isa, Source>(block, k), k);
    block.Write(BlendChannels<Isa>(block.Target(), s, w, Isa::Sub(Isa::Set(255), w)));
}

// Two blocks of a walk along a source row (dir 1 forwards, -1 backwards)
// whose 2N alphas are read as one vector of bytes first: sprites are mostly
// wholly transparent or wholly opaque, and such spans are settled by that
// one test, without widening a single alpha; a span with no alpha at either
// end blends without choosing lane by lane.
template <class Isa, class Source, class Weight, int Direction>
QUIBB_SIMD_INLINE void DrawSpan(uint16_t* target, const uint16_t* color, const uint8_t* alpha,
                                const KernelConstants<Isa>& k)
{
    constexpr int N = Isa::N;
    using Block = std::conditional_t<Direction == 1, ForwardBlock<Isa>, BackwardBlock<Isa>>;
    // Backwards, color and alpha point at the span's first entry in memory,
    // which is its last pixel; the first block is then the upper half.
    const int first = Direction == 1 ? 0 : N;
    const int second = N - first;
    const Block blocks[2] = {{target, EntryAt<Source::readsColor>(color, first), alpha + first},
                             {target + N, EntryAt<Source::readsColor>(color, second), alpha + second}};
    const Vector<Isa> alphas = Isa::LoadBytes(alpha);
    const typename Isa::ByteMask low = Isa::BytesAtMost(alphas, 2);
    if (low == Isa::allBytes) {
        return; // a weight of (alpha * opacity) >> 8 is then at most 2 as well
    }
    if constexpr (std::is_same_v<Weight, SourceAlphaWeight>) {
        const typename Isa::ByteMask high = Isa::BytesAtLeast(alphas, 253);
        if (high == Isa::allBytes) {
            DrawOpaqueBlock<Isa, Source, Weight>(blocks[0], k);
            DrawOpaqueBlock<Isa, Source, Weight>(blocks[1], k);
            return;
        }
        if ((low | high) == 0) {
            DrawBlendedBlock<Isa, Source, Weight>(blocks[0], k);
            DrawBlendedBlock<Isa, Source, Weight>(blocks[1], k);
            return;
        }
    } else if (k.fullWeightBlends && Isa::BytesAtLeast(alphas, 255) == Isa::allBytes) {
        DrawOpaqueBlock<Isa, Source, Weight>(blocks[0], k);
        DrawOpaqueBlock<Isa, Source, Weight>(blocks[1], k);
        return;
    }
    DrawBlock<Isa, Source, Weight>(blocks[0], k);
    DrawBlock<Isa, Source, Weight>(blocks[1], k);
}

// A block of count <= N pixels whose source entries are step apart: copied
// into buffers in target order, drawn there, and the count pixels copied back.
template <class Isa, class Source, class Weight>
QUIBB_SIMD_TARGET void DrawGathered(uint16_t* target, int count, const BlitContext& c, ptrdiff_t s,
                                    ptrdiff_t step, const KernelConstants<Isa>& k)
{
    alignas(64) uint16_t colors[Isa::N] = {};
    alignas(64) uint8_t alphas[Isa::N] = {};
    alignas(64) uint16_t targets[Isa::N] = {};
    for (int i = 0; i < count; ++i, s += step) {
        if constexpr (Source::readsColor) {
            colors[i] = c.sourceColor[s];
        }
        if constexpr (Weight::readsAlpha) {
            alphas[i] = c.sourceAlpha[s];
        }
    }
    std::memcpy(targets, target, size_t(count) * sizeof(uint16_t));
    DrawBlock<Isa, Source, Weight>(ForwardBlock<Isa>{targets, colors, alphas}, k);
    std::memcpy(target, targets, size_t(count) * sizeof(uint16_t));
}

template <class Isa, class Source, class Weight, int T>
QUIBB_SIMD_TARGET void ColorKernel(const BlitContext& c)
{
    if constexpr (std::is_same_v<Weight, OpacityWeight>) {
        // One weight for every pixel: its thresholds are settled here.
        if (c.alpha <= 2) {
            return;
        }
        if (c.alpha >= 253) {
            ColorKernel<Isa, Source, OpaqueWeight, T>(c);
            return;
        }
    }
    using Walk = SourceWalk<T>;
    constexpr int N = Isa::N;
    const KernelConstants<Isa> k(c.color, c.alpha);
    const ptrdiff_t pitch = c.sourcePitch;
    const ptrdiff_t stepI = Walk::StepI(pitch);
    const ptrdiff_t stepJ = Walk::StepJ(pitch);
    const uint16_t* const sourceColor = c.sourceColor;
    const uint8_t* const sourceAlpha = c.sourceAlpha;
    auto colorAt = [sourceColor](ptrdiff_t entry) { return EntryAt<Source::readsColor>(sourceColor, entry); };
    auto alphaAt = [sourceAlpha](ptrdiff_t entry) { return EntryAt<Weight::readsAlpha>(sourceAlpha, entry); };
    // A row along the source that is not a whole number of vectors long ends
    // with the block of its last N pixels, drawn first from the target as it
    // was and written last: where it overlaps the row's blocks it writes the
    // values they wrote, each pixel depending only on its own old value.
    const bool tailFirst = !Isa::maskedParts && Walk::direction != 0 && c.width > N && c.width % N != 0;
    ptrdiff_t rowStart = Walk::Start(c, pitch);
    uint16_t* targetRow = TargetColorStart(c);
    for (int j = 0; j < c.height; ++j, rowStart += stepJ, targetRow += c.targetPitch) {
        uint16_t* target = targetRow;
        ptrdiff_t s = rowStart;
        int left = c.width;
        Vector<Isa> tail = Isa::Set(0);
        bool tailWritten = false;
        if (tailFirst) {
            const ptrdiff_t last = s + (c.width - 1) * stepI;
            uint16_t* const tailTarget = target + (c.width - N);
            if constexpr (Walk::direction == 1) {
                DrawBlock<Isa, Source, Weight>(
                    KeptBlock<Isa, ForwardBlock<Isa>>{
                        {tailTarget, colorAt(last - (N - 1)), alphaAt(last - (N - 1))}, &tail, &tailWritten},
                    k);
            } else if constexpr (Walk::direction == -1) {
                DrawBlock<Isa, Source, Weight>(
                    KeptBlock<Isa, BackwardBlock<Isa>>{
                        {tailTarget, colorAt(last), alphaAt(last)}, &tail, &tailWritten},
                    k);
            }
        }
        if constexpr (Weight::readsAlpha && Walk::direction != 0) {
            for (; left >= 2 * N; left -= 2 * N, target += 2 * N, s += 2 * N * stepI) {
                const ptrdiff_t first = Walk::direction == 1 ? s : s - (2 * N - 1);
                DrawSpan<Isa, Source, Weight, Walk::direction>(target, colorAt(first), alphaAt(first), k);
            }
        }
        for (; left >= N; left -= N, target += N, s += N * stepI) {
            if constexpr (Walk::direction == 1) {
                DrawBlock<Isa, Source, Weight>(ForwardBlock<Isa>{target, colorAt(s), alphaAt(s)}, k);
            } else if constexpr (Walk::direction == -1) {
                DrawBlock<Isa, Source, Weight>(
                    BackwardBlock<Isa>{target, colorAt(s - (N - 1)), alphaAt(s - (N - 1))}, k);
            } else {
                DrawGathered<Isa, Source, Weight>(target, N, c, s, stepI, k);
            }
        }
        if (tailFirst) {
            if (tailWritten) {
                Isa::Store(targetRow + (c.width - N), tail);
            }
        } else if (left > 0) {
            if constexpr (Walk::direction == 1 && Isa::maskedParts) {
                DrawBlock<Isa, Source, Weight>(PartBlock<Isa>{target, colorAt(s), alphaAt(s), left}, k);
            } else {
                DrawGathered<Isa, Source, Weight>(target, left, c, s, stepI, k);
            }
        }
    }
}

// The alpha-plane operations, a whole vector of bytes at a time.
template <class Isa, class Rule>
QUIBB_SIMD_INLINE Vector<Isa> MeetAlphas(Vector<Isa> target, Vector<Isa> source,
                                         const KernelConstants<Isa>& k)
{
    const Vector<Isa> value = Rule::scales ? ScaleBytes<Isa>(source, k) : source;
    return Rule::keepsLarger ? Isa::MaxBytes(target, value) : value;
}

template <class Isa, class Rule, int T>
QUIBB_SIMD_TARGET void AlphaKernel(const BlitContext& c)
{
    using Walk = SourceWalk<T>;
    constexpr int NB = 2 * Isa::N;
    const KernelConstants<Isa> k(c.color, c.alpha);
    const ptrdiff_t pitch = c.sourcePitch;
    const ptrdiff_t stepI = Walk::StepI(pitch);
    const ptrdiff_t stepJ = Walk::StepJ(pitch);
    ptrdiff_t rowStart = Walk::Start(c, pitch);
    uint8_t* targetRow = TargetAlphaStart(c);
    for (int j = 0; j < c.height; ++j, rowStart += stepJ, targetRow += c.targetPitch) {
        uint8_t* target = targetRow;
        ptrdiff_t s = rowStart;
        int left = c.width;
        if constexpr (Walk::direction != 0) {
            for (; left >= NB; left -= NB, target += NB, s += NB * stepI) {
                const Vector<Isa> source = Walk::direction == 1
                    ? Isa::LoadBytes(c.sourceAlpha + s)
                    : Isa::ReverseBytes(Isa::LoadBytes(c.sourceAlpha + s - (NB - 1)));
                Isa::StoreBytes(target, MeetAlphas<Isa, Rule>(Isa::LoadBytes(target), source, k));
            }
        }
        // The rest of the row, and whole rows of a turned walk, in buffers.
        while (left > 0) {
            const int count = left < NB ? left : NB;
            alignas(64) uint8_t sources[NB] = {};
            alignas(64) uint8_t targets[NB] = {};
            for (int i = 0; i < count; ++i, s += stepI) {
                sources[i] = c.sourceAlpha[s];
            }
            std::memcpy(targets, target, size_t(count));
            Isa::StoreBytes(targets,
                            MeetAlphas<Isa, Rule>(Isa::LoadBytes(targets), Isa::LoadBytes(sources), k));
            std::memcpy(target, targets, size_t(count));
            target += count;
            left -= count;
        }
    }
}

template <class Isa, int Operation>
struct SimdKernel {
    using Parts = BlitOperationParts<Operation>;

    template <int T>
    QUIBB_SIMD_TARGET static void Run(const BlitContext& c)
    {
        if constexpr (Parts::blockMove && SourceWalk<T>::direction == 1) {
            if constexpr (Parts::color) {
                CopyRowBlocks<T>(c.sourceColor, TargetColorStart(c), c);
            } else {
                CopyRowBlocks<T>(c.sourceAlpha, TargetAlphaStart(c), c);
            }
        } else if constexpr (Parts::color) {
            ColorKernel<Isa, typename Parts::Source, typename Parts::Weight, T>(c);
        } else {
            AlphaKernel<Isa, typename Parts::Rule, T>(c);
        }
    }
};

template <class Isa>
QUIBB_SIMD_TARGET void ColorBlendFill(const BlitContext& c)
{
    if (c.alpha <= 2) {
        return;
    }
    if (c.alpha >= 253) {
        ColorFillKernel(c);
        return;
    }
    constexpr int N = Isa::N;
    const KernelConstants<Isa> k(c.color, c.alpha);
    uint16_t* row = TargetColorStart(c);
    for (int j = 0; j < c.height; ++j, row += c.targetPitch) {
        uint16_t* target = row;
        int left = c.width;
        for (; left >= N; left -= N, target += N) {
            Isa::Store(
                target,
                BlendChannels<Isa>(Isa::Load(target), k.colorChannels, k.opacity, k.opacityComplement));
        }
        if (left > 0) {
            alignas(64) uint16_t targets[N] = {};
            std::memcpy(targets, target, size_t(left) * sizeof(uint16_t));
            Isa::Store(
                targets,
                BlendChannels<Isa>(Isa::Load(targets), k.colorChannels, k.opacity, k.opacityComplement));
            std::memcpy(target, targets, size_t(left) * sizeof(uint16_t));
        }
    }
}

template <class Isa>
QUIBB_SIMD_TARGET void AlphaMaxFill(const BlitContext& c)
{
    constexpr int NB = 2 * Isa::N;
    const Vector<Isa> alpha = Isa::Set(uint16_t(c.alpha * 0x0101));
    uint8_t* row = TargetAlphaStart(c);
    for (int j = 0; j < c.height; ++j, row += c.targetPitch) {
        uint8_t* target = row;
        int left = c.width;
        for (; left >= NB; left -= NB, target += NB) {
            Isa::StoreBytes(target, Isa::MaxBytes(Isa::LoadBytes(target), alpha));
        }
        if (left > 0) {
            alignas(64) uint8_t targets[NB] = {};
            std::memcpy(targets, target, size_t(left));
            Isa::StoreBytes(targets, Isa::MaxBytes(Isa::LoadBytes(targets), alpha));
            std::memcpy(target, targets, size_t(left));
        }
    }
}

// The screen's conversions, as 16-bit halves of each 32-bit pixel.
// Expanded: high half 0xFF00 | red << 3, low half green << 10 | blue << 3.
struct ExpandHalves {
    template <class Isa>
    QUIBB_SIMD_INLINE static Vector<Isa> High(Vector<Isa> c)
    {
        return Isa::Or(Isa::template ShiftRight<8>(Isa::And(c, Isa::Set(0xF800))), Isa::Set(0xFF00));
    }
    template <class Isa>
    QUIBB_SIMD_INLINE static Vector<Isa> Low(Vector<Isa> c)
    {
        return Isa::Or(Isa::template ShiftLeft<5>(Isa::And(c, Isa::Set(0x07E0))),
                       Isa::template ShiftLeft<3>(Isa::And(c, Isa::Set(0x001F))));
    }
};

// Widened: each channel followed by its own top bits. Red's top 3 bits are
// bits 13..15 of the colour, green's top 2 bits 9..10, blue's top 3 bits 2..4.
struct WidenHalves {
    template <class Isa>
    QUIBB_SIMD_INLINE static Vector<Isa> High(Vector<Isa> c)
    {
        return Isa::Or(Isa::template ShiftRight<8>(Isa::And(c, Isa::Set(0xF800))),
                       Isa::template ShiftRight<13>(c));
    }
    template <class Isa>
    QUIBB_SIMD_INLINE static Vector<Isa> Low(Vector<Isa> c)
    {
        const Vector<Isa> green = Isa::Or(Isa::template ShiftLeft<5>(Isa::And(c, Isa::Set(0x07E0))),
                                          Isa::And(Isa::template ShiftRight<1>(c), Isa::Set(0x0300)));
        const Vector<Isa> blue = Isa::Or(Isa::template ShiftLeft<3>(Isa::And(c, Isa::Set(0x001F))),
                                         Isa::And(Isa::template ShiftRight<2>(c), Isa::Set(0x0007)));
        return Isa::Or(green, blue);
    }
};

template <class Isa, class Halves>
QUIBB_SIMD_TARGET void ConvertRow(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate)
{
    constexpr size_t N = Isa::N;
    const bool modulated = modulate != 0xFFFF;
    const KernelConstants<Isa> k(modulate, 255);
    for (; count >= N; count -= N, source += N, target += N) {
        Vector<Isa> c = Isa::Load(source);
        if (modulated) {
            c = Modulate<Isa>(c, k);
        }
        Isa::StoreWide(target, Halves::template High<Isa>(c), Halves::template Low<Isa>(c));
    }
    if (count > 0) {
        alignas(64) uint16_t sources[N] = {};
        alignas(64) uint32_t targets[N];
        std::memcpy(sources, source, count * sizeof(uint16_t));
        Vector<Isa> c = Isa::Load(sources);
        if (modulated) {
            c = Modulate<Isa>(c, k);
        }
        Isa::StoreWide(targets, Halves::template High<Isa>(c), Halves::template Low<Isa>(c));
        std::memcpy(target, targets, count * sizeof(uint32_t));
    }
}

// N (alpha, index) pairs read as the source of a block: as N 16-bit lanes
// each pair has its alpha in the low byte and its index in the high one.
template <class Isa>
struct PairBlock {
    uint16_t* target;
    Vector<Isa> pairs;
    const typename Isa::Palette* table;

    QUIBB_SIMD_INLINE Vector<Isa> Colors() const
    {
        return Isa::LookUp(*table, Isa::template ShiftRight<8>(pairs));
    }
    QUIBB_SIMD_INLINE Vector<Isa> Alphas() const { return Isa::And(pairs, Isa::Set(0x00FF)); }
    QUIBB_SIMD_INLINE Vector<Isa> Target() const { return Isa::Load(target); }
    QUIBB_SIMD_INLINE void Write(Vector<Isa> v) const { Isa::Store(target, v); }
};

// The first count < N pairs, the other lanes neither read nor written.
template <class Isa>
struct PartPairBlock : PairBlock<Isa> {
    int count;

    QUIBB_SIMD_INLINE Vector<Isa> Target() const { return Isa::LoadPart(this->target, count); }
    QUIBB_SIMD_INLINE void Write(Vector<Isa> v) const { Isa::StorePart(this->target, v, count); }
};

// The pairs looked up and blended in one pass, a vector at a time, by the
// rules of the alpha blend. Without masked parts a row of at least N pairs
// that is not a whole number of vectors ends with its last N, blended first
// from the target as it was and written last (a blend, unlike a lookup,
// must not meet a pixel twice); a shorter row goes through buffers whose
// pairs past it have alpha 0.
template <class Isa, class Weight>
QUIBB_SIMD_INLINE void BlendPairs(uint16_t* target, const uint8_t* pairs, size_t count,
                                  const typename Isa::Palette& table, const KernelConstants<Isa>& k)
{
    constexpr size_t N = Isa::N;
    if constexpr (!Isa::maskedParts) {
        if (count < N) {
            alignas(64) uint8_t pairBuffer[2 * N] = {};
            alignas(64) uint16_t targets[N] = {};
            std::memcpy(pairBuffer, pairs, 2 * count);
            std::memcpy(targets, target, count * sizeof(uint16_t));
            DrawBlock<Isa, PlainSource, Weight>(PairBlock<Isa>{targets, Isa::LoadBytes(pairBuffer), &table},
                                                k);
            std::memcpy(target, targets, count * sizeof(uint16_t));
            return;
        }
    }
    const bool tailFirst = !Isa::maskedParts && count % N != 0;
    Vector<Isa> tail = Isa::Set(0);
    bool tailWritten = false;
    if (tailFirst) {
        const size_t at = count - N;
        DrawBlock<Isa, PlainSource, Weight>(
            KeptBlock<Isa, PairBlock<Isa>>{
                {target + at, Isa::LoadBytes(pairs + 2 * at), &table}, &tail, &tailWritten},
            k);
    }
    size_t at = 0;
    for (; at + N <= count; at += N) {
        DrawBlock<Isa, PlainSource, Weight>(
            PairBlock<Isa>{target + at, Isa::LoadBytes(pairs + 2 * at), &table}, k);
    }
    if constexpr (Isa::maskedParts) {
        if (at < count) {
            const int left = int(count - at);
            DrawBlock<Isa, PlainSource, Weight>(
                PartPairBlock<Isa>{{target + at, Isa::LoadBytesPart(pairs + 2 * at, 2 * left), &table}, left},
                k);
        }
    } else if (tailWritten) {
        Isa::Store(target + (count - N), tail);
    }
}

// The palette's colours of count indices written over the target; an
// index equal to hole (255 for a transparent index, else 256, which no
// byte is) leaves its pixel. A pixel comes out the same however often it
// is written, so a row's end may overlap the vector before it.
template <class Isa>
QUIBB_SIMD_INLINE void CopyIndexVector(uint16_t* target, Vector<Isa> indices,
                                       const typename Isa::Palette& table, Vector<Isa> holes)
{
    const Vector<Isa> colors = Isa::LookUp(table, indices);
    const typename Isa::Mask kept = Isa::Equal(indices, holes);
    Isa::Store(target, Isa::None(kept) ? colors : Isa::Select(kept, Isa::Load(target), colors));
}

// A palette image's runs in vectors (see PaletteRunWalk.h), with the
// palette and the call's constants made ready once for the whole stream.
template <class Isa>
struct PaletteOps {
    const PaletteStream& s;
    typename Isa::Palette table;
    Vector<Isa> holes;
    KernelConstants<Isa> k;

    QUIBB_SIMD_TARGET explicit PaletteOps(const PaletteStream& stream)
        : s(stream)
        , table(Isa::LoadPalette(stream.palette))
        , holes(Isa::Set(uint16_t(stream.hole)))
        , k(0xFFFF, stream.opacity)
    { }

    QUIBB_SIMD_TARGET void CopyIndices(uint16_t* target, const uint8_t* indices, size_t count) const
    {
        constexpr size_t N = Isa::N;
        if constexpr (!Isa::maskedParts) {
            if (count < N) {
                for (size_t i = 0; i < count; ++i) {
                    if (indices[i] != s.hole) {
                        target[i] = s.palette[indices[i]];
                    }
                }
                return;
            }
        }
        size_t at = 0;
        for (; at + N <= count; at += N) {
            CopyIndexVector<Isa>(target + at, Isa::LoadAlphas(indices + at), table, holes);
        }
        if (at < count) {
            if constexpr (Isa::maskedParts) {
                const int left = int(count - at);
                const Vector<Isa> part = Isa::LoadAlphasPart(indices + at, left);
                const typename Isa::Mask kept = Isa::Equal(part, holes);
                Isa::StorePart(target + at,
                               Isa::Select(kept, Isa::LoadPart(target + at, left), Isa::LookUp(table, part)),
                               left);
            } else {
                CopyIndexVector<Isa>(
                    target + (count - N), Isa::LoadAlphas(indices + (count - N)), table, holes);
            }
        }
    }

    // As pairs whose alpha is the opacity, or 0 for the hole.
    QUIBB_SIMD_TARGET void BlendIndices(uint16_t* target, const uint8_t* indices, size_t count) const
    {
        uint8_t pairs[2 * 127]; // a run's most pixels
        for (size_t i = 0; i < count; ++i) {
            pairs[2 * i] = indices[i] == s.hole ? 0 : s.opacity;
            pairs[2 * i + 1] = indices[i];
        }
        BlendPairs<Isa, SourceAlphaWeight>(target, pairs, count, table, k);
    }

    QUIBB_SIMD_TARGET void Pairs(uint16_t* target, const uint8_t* pairs, size_t count) const
    {
        if (s.opacity == 255) {
            BlendPairs<Isa, SourceAlphaWeight>(target, pairs, count, table, k);
        } else {
            BlendPairs<Isa, SourceAlphaOpacityWeight>(target, pairs, count, table, k);
        }
    }

    QUIBB_SIMD_TARGET void BlendColor(uint16_t* target, size_t count, uint16_t color, unsigned weight) const
    {
        BlitContext c;
        c.color = color;
        c.alpha = uint8_t(weight);
        c.targetColor = target;
        c.targetPitch = c.width = int(count);
        c.height = 1;
        ColorBlendFill<Isa>(c);
    }
};

// The Ops of an instruction set with a Half: runs shorter than its vectors
// (most runs of dithered art) are drawn by the Half in narrower vectors,
// not through buffers.
template <class Isa>
struct SplitPaletteOps {
    PaletteOps<Isa> wide;
    PaletteOps<typename Isa::Half> narrow;

    QUIBB_SIMD_TARGET explicit SplitPaletteOps(const PaletteStream& stream)
        : wide(stream)
        , narrow(stream)
    { }

    QUIBB_SIMD_INLINE static bool Short(size_t count) { return count < size_t(Isa::N); }

    QUIBB_SIMD_TARGET void CopyIndices(uint16_t* target, const uint8_t* indices, size_t count) const
    {
        Short(count) ? narrow.CopyIndices(target, indices, count) : wide.CopyIndices(target, indices, count);
    }
    QUIBB_SIMD_TARGET void BlendIndices(uint16_t* target, const uint8_t* indices, size_t count) const
    {
        Short(count) ? narrow.BlendIndices(target, indices, count) : wide.BlendIndices(target, indices, count);
    }
    QUIBB_SIMD_TARGET void Pairs(uint16_t* target, const uint8_t* pairs, size_t count) const
    {
        Short(count) ? narrow.Pairs(target, pairs, count) : wide.Pairs(target, pairs, count);
    }
    QUIBB_SIMD_TARGET void BlendColor(uint16_t* target, size_t count, uint16_t color, unsigned weight) const
    {
        Short(count) ? narrow.BlendColor(target, count, color, weight)
                     : wide.BlendColor(target, count, color, weight);
    }
};

// The Ops a path draws palette runs with.
template <class Isa, class = void>
struct PaletteOpsOf {
    using type = PaletteOps<Isa>;
};
template <class Isa>
struct PaletteOpsOf<Isa, std::void_t<typename Isa::Half>> {
    using type = SplitPaletteOps<Isa>;
};

// Flattened because the walk's drawing lambdas carry no instruction-set
// target: the compiler cannot inline the Ops into them, and each run would
// stay a call that loads the palette's vectors again (measured 5-10% of an
// RLE8 frame on AVX-512).
template <class Isa>
[[gnu::flatten]] QUIBB_SIMD_TARGET void PaletteOpaqueRuns(const PaletteStream& s)
{
    DrawOpaqueRuns(s, typename PaletteOpsOf<Isa>::type(s));
}

template <class Isa>
[[gnu::flatten]] QUIBB_SIMD_TARGET void PaletteTranslucentRuns(const PaletteStream& s)
{
    DrawTranslucentRuns(s, typename PaletteOpsOf<Isa>::type(s));
}

template <class Isa>
struct SimdKernels {
    template <int Operation>
    using Kernel = SimdKernel<Isa, Operation>;

    static constexpr BlitKernelTable table = MakeKernelTable<Kernel>(
        &ColorBlendFill<Isa>, &AlphaMaxFill<Isa>, &ConvertRow<Isa, ExpandHalves>,
        &ConvertRow<Isa, WidenHalves>, &PaletteOpaqueRuns<Isa>, &PaletteTranslucentRuns<Isa>);
};

} // namespace

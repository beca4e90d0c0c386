/*
 * Supplies the constants behind the sine, arc tangent, logarithm and power functions, in up to two
 * precisions. The literals carry 32 fraction bits, and detail::to_fix or a plain conversion
 * derives the 16-bit Fix copies from them. Fix::CosRawLookup reads _quarterSine, Fix::Atan2 adds
 * and subtracts _cordicAngles, and Fix::Log and Fix::Log10 scale a base-2 logarithm by _ln2 and
 * _log10_2. math::pow takes the wide _ln2Const and _invFactConsts instead, because its series runs
 * in 32 fraction bits. Every simulation result built on these functions depends on the exact bits,
 * so editing one literal changes results.
 */
#pragma once
// The constant tables of the fixed-point functions: sine at every quarter
// degree, the CORDIC rotation angles, the inverse factorials of the power
// series and the logarithm constants. They are written out as literals with
// 32 fraction bits (each the exact value times 2^32, rounded to the nearest
// integer) and converted to Fix at compile time, so no library sine or arc
// tangent takes part and every build holds the same bits.
//
// Cost: none at run time (constant data). Read-only; any thread may read.

#include "core/fix.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace fix_tables {

// The sine table has 2^2 = 4 entries per degree.
inline constexpr int32_t _quarterSineResPower = 2;

namespace detail {
// Keeps the table rows short. The parameter has to be 64 bits wide: 1.0 is 0x100000000 and 45
// degrees is 0x2D00000000, and neither fits in 32 bits.
constexpr Fix::FixConst C(int64_t raw) { return Fix::FixConst(raw); }

// Narrows a whole table by assigning each FixConst to a Fix, so the rounding is that of Fix's own
// conversion. N is deduced from the array reference, which keeps the result the same length as its
// source: a row added to a literal table reaches the Fix copy without a second edit. Indices carry
// over unchanged, so entry k means the same angle in both forms.
template <size_t N>
constexpr std::array<Fix, N> to_fix(const Fix::FixConst (&consts)[N])
{
    // The loop overwrites every element; the braces give the array a defined value first, as suits
    // a function evaluated in constant expressions.
    std::array<Fix, N> result{};
    // The assignment drops from 32 to 16 fraction bits. For sin 30 degrees, entry 120 of the sine
    // table, 0x80000000 becomes raw 0x8000, which is 0.5 in both scales.
    for (size_t i = 0; i < N; ++i) result[i] = consts[i];
    return result;
}
} // namespace detail

// Entry k = sin(k/4 degrees) * 2^32, k = 0..360.
inline constexpr Fix::FixConst _quarterSineConsts[] = {
    detail::C(0x0), detail::C(0x11DF42F), detail::C(0x23BE6F9), detail::C(0x359D6F9), detail::C(0x477C2CB),
    detail::C(0x595A90A), detail::C(0x6B38851), detail::C(0x7D15F3C), detail::C(0x8EF2C65), detail::C(0xA0CEE69),
    detail::C(0xB2AA3E2), detail::C(0xC484B6D), detail::C(0xD65E3A4), detail::C(0xE836B25), detail::C(0xFA0E089),
    detail::C(0x10BE426D), detail::C(0x11DB8F6D), detail::C(0x12F8C626), detail::C(0x1415E532), detail::C(0x1532EB2F),
    detail::C(0x164FD6B9), detail::C(0x176CA66C), detail::C(0x188958E5), detail::C(0x19A5ECC0), detail::C(0x1AC2609B),
    detail::C(0x1BDEB313), detail::C(0x1CFAE2C5), detail::C(0x1E16EE4E), detail::C(0x1F32D44C), detail::C(0x204E935D),
    detail::C(0x216A2A1F), detail::C(0x2285972F), detail::C(0x23A0D92D), detail::C(0x24BBEEB7), detail::C(0x25D6D66B),
    detail::C(0x26F18EE9), detail::C(0x280C16CF), detail::C(0x29266CBE), detail::C(0x2A408F55), detail::C(0x2B5A7D35),
    detail::C(0x2C7434FC), detail::C(0x2D8DB54C), detail::C(0x2EA6FCC6), detail::C(0x2FC00A0B), detail::C(0x30D8DBBB),
    detail::C(0x31F17079), detail::C(0x3309C6E6), detail::C(0x3421DDA5), detail::C(0x3539B359), detail::C(0x365146A3),
    detail::C(0x37689627), detail::C(0x387FA08A), detail::C(0x3996646E), detail::C(0x3AACE077), detail::C(0x3BC3134B),
    detail::C(0x3CD8FB8E), detail::C(0x3DEE97E6), detail::C(0x3F03E6F7), detail::C(0x4018E769), detail::C(0x412D97E1),
    detail::C(0x4241F706), detail::C(0x43560380), detail::C(0x4469BBF5), detail::C(0x457D1F0F), detail::C(0x46902B75),
    detail::C(0x47A2DFD0), detail::C(0x48B53AC9), detail::C(0x49C73B0A), detail::C(0x4AD8DF3E), detail::C(0x4BEA260E),
    detail::C(0x4CFB0E27), detail::C(0x4E0B9632), detail::C(0x4F1BBCDD), detail::C(0x502B80D3), detail::C(0x513AE0C2),
    detail::C(0x5249DB57), detail::C(0x53586F40), detail::C(0x54669B2B), detail::C(0x55745DC8), detail::C(0x5681B5C5),
    detail::C(0x578EA1D2), detail::C(0x589B20A1), detail::C(0x59A730E1), detail::C(0x5AB2D145), detail::C(0x5BBE007F),
    detail::C(0x5CC8BD41), detail::C(0x5DD3063F), detail::C(0x5EDCDA2B), detail::C(0x5FE637BC), detail::C(0x60EF1DA4),
    detail::C(0x61F78A9B), detail::C(0x62FF7D55), detail::C(0x6406F48A), detail::C(0x650DEEF1), detail::C(0x66146B42),
    detail::C(0x671A6836), detail::C(0x681FE484), detail::C(0x6924DEE8), detail::C(0x6A29561B), detail::C(0x6B2D48D9),
    detail::C(0x6C30B5DD), detail::C(0x6D339BE3), detail::C(0x6E35F9A9), detail::C(0x6F37CDEC), detail::C(0x7039176B),
    detail::C(0x7139D4E4), detail::C(0x723A0517), detail::C(0x7339A6C4), detail::C(0x7438B8AD), detail::C(0x75373993),
    detail::C(0x76352839), detail::C(0x77328361), detail::C(0x782F49D1), detail::C(0x792B7A4B), detail::C(0x7A271396),
    detail::C(0x7B221478), detail::C(0x7C1C7BB8), detail::C(0x7D16481C), detail::C(0x7E0F786E), detail::C(0x7F080B77),
    detail::C(0x80000000), detail::C(0x80F754D4), detail::C(0x81EE08BE), detail::C(0x82E41A8B), detail::C(0x83D98908),
    detail::C(0x84CE5302), detail::C(0x85C27748), detail::C(0x86B5F4A9), detail::C(0x87A8C9F5), detail::C(0x889AF5FF),
    detail::C(0x898C7796), detail::C(0x8A7D4D8E), detail::C(0x8B6D76BC), detail::C(0x8C5CF1F1), detail::C(0x8D4BBE05),
    detail::C(0x8E39D9CD), detail::C(0x8F274421), detail::C(0x9013FBD6), detail::C(0x90FFFFC8), detail::C(0x91EB4ECE),
    detail::C(0x92D5E7C4), detail::C(0x93BFC984), detail::C(0x94A8F2EB), detail::C(0x959162D7), detail::C(0x96791824),
    detail::C(0x976011B2), detail::C(0x98464E60), detail::C(0x992BCD10), detail::C(0x9A108CA3), detail::C(0x9AF48BFB),
    detail::C(0x9BD7C9FD), detail::C(0x9CBA458C), detail::C(0x9D9BFD8E), detail::C(0x9E7CF0E9), detail::C(0x9F5D1E86),
    detail::C(0xA03C854B), detail::C(0xA11B2422), detail::C(0xA1F8F9F6), detail::C(0xA2D605B2), detail::C(0xA3B24641),
    detail::C(0xA48DBA92), detail::C(0xA5686192), detail::C(0xA6423A30), detail::C(0xA71B435D), detail::C(0xA7F37C0A),
    detail::C(0xA8CAE329), detail::C(0xA9A177AD), detail::C(0xAA77388A), detail::C(0xAB4C24B7), detail::C(0xAC203B29),
    detail::C(0xACF37AD7), detail::C(0xADC5E2BB), detail::C(0xAE9771CC), detail::C(0xAF682707), detail::C(0xB0380167),
    detail::C(0xB106FFE7), detail::C(0xB1D52187), detail::C(0xB2A26544), detail::C(0xB36ECA20), detail::C(0xB43A4F19),
    detail::C(0xB504F334), detail::C(0xB5CEB572), detail::C(0xB69794D9), detail::C(0xB75F906D), detail::C(0xB826A735),
    detail::C(0xB8ECD839), detail::C(0xB9B22281), detail::C(0xBA768517), detail::C(0xBB39FF06), detail::C(0xBBFC8F5B),
    detail::C(0xBCBE3522), detail::C(0xBD7EEF69), detail::C(0xBE3EBD42), detail::C(0xBEFD9DBB), detail::C(0xBFBB8FE7),
    detail::C(0xC07892D9), detail::C(0xC134A5A5), detail::C(0xC1EFC761), detail::C(0xC2A9F722), detail::C(0xC3633401),
    detail::C(0xC41B7D16), detail::C(0xC4D2D17D), detail::C(0xC589304E), detail::C(0xC63E98A9), detail::C(0xC6F309A9),
    detail::C(0xC7A6826E), detail::C(0xC8590217), detail::C(0xC90A87C7), detail::C(0xC9BB12A0), detail::C(0xCA6AA1C5),
    detail::C(0xCB19345B), detail::C(0xCBC6C988), detail::C(0xCC736075), detail::C(0xCD1EF849), detail::C(0xCDC9902F),
    detail::C(0xCE732751), detail::C(0xCF1BBCDD), detail::C(0xCFC34FFF), detail::C(0xD069DFE7), detail::C(0xD10F6BC4),
    detail::C(0xD1B3F2C9), detail::C(0xD2577427), detail::C(0xD2F9EF14), detail::C(0xD39B62C4), detail::C(0xD43BCE6D),
    detail::C(0xD4DB3148), detail::C(0xD5798A8E), detail::C(0xD616D979), detail::C(0xD6B31D45), detail::C(0xD74E552F),
    detail::C(0xD7E88075), detail::C(0xD8819E58), detail::C(0xD919AE16), detail::C(0xD9B0AEF4), detail::C(0xDA46A035),
    detail::C(0xDADB811E), detail::C(0xDB6F50F4), detail::C(0xDC020EFF), detail::C(0xDC93BA89), detail::C(0xDD2452DC),
    detail::C(0xDDB3D743), detail::C(0xDE42470B), detail::C(0xDECFA182), detail::C(0xDF5BE5F8), detail::C(0xDFE713BF),
    detail::C(0xE0712A27), detail::C(0xE0FA2886), detail::C(0xE1820E30), detail::C(0xE208DA7B), detail::C(0xE28E8CC0),
    detail::C(0xE3132458), detail::C(0xE396A09C), detail::C(0xE41900EA), detail::C(0xE49A449E), detail::C(0xE51A6B17),
    detail::C(0xE59973B6), detail::C(0xE6175DDB), detail::C(0xE69428E9), detail::C(0xE70FD446), detail::C(0xE78A5F56),
    detail::C(0xE803C981), detail::C(0xE87C1230), detail::C(0xE8F338CB), detail::C(0xE9693CBF), detail::C(0xE9DE1D78),
    detail::C(0xEA51DA64), detail::C(0xEAC472F4), detail::C(0xEB35E697), detail::C(0xEBA634C1), detail::C(0xEC155CE6),
    detail::C(0xEC835E7A), detail::C(0xECF038F4), detail::C(0xED5BEBCD), detail::C(0xEDC6767E), detail::C(0xEE2FD882),
    detail::C(0xEE981156), detail::C(0xEEFF2078), detail::C(0xEF650567), detail::C(0xEFC9BFA4), detail::C(0xF02D4EB1),
    detail::C(0xF08FB213), detail::C(0xF0F0E94D), detail::C(0xF150F3E8), detail::C(0xF1AFD16B), detail::C(0xF20D8160),
    detail::C(0xF26A0352), detail::C(0xF2C556CD), detail::C(0xF31F7B60), detail::C(0xF378709A), detail::C(0xF3D0360C),
    detail::C(0xF426CB49), detail::C(0xF47C2FE4), detail::C(0xF4D06374), detail::C(0xF523658E), detail::C(0xF57535CC),
    detail::C(0xF5C5D3C7), detail::C(0xF6153F1B), detail::C(0xF6637764), detail::C(0xF6B07C42), detail::C(0xF6FC4D53),
    detail::C(0xF746EA3A), detail::C(0xF7905299), detail::C(0xF7D88615), detail::C(0xF81F8453), detail::C(0xF8654CFC),
    detail::C(0xF8A9DFB7), detail::C(0xF8ED3C30), detail::C(0xF92F6212), detail::C(0xF970510A), detail::C(0xF9B008C9),
    detail::C(0xF9EE88FE), detail::C(0xFA2BD15B), detail::C(0xFA67E194), detail::C(0xFAA2B95E), detail::C(0xFADC586F),
    detail::C(0xFB14BE80), detail::C(0xFB4BEB4A), detail::C(0xFB81DE88), detail::C(0xFBB697F8), detail::C(0xFBEA1756),
    detail::C(0xFC1C5C64), detail::C(0xFC4D66E2), detail::C(0xFC7D3693), detail::C(0xFCABCB3C), detail::C(0xFCD924A1),
    detail::C(0xFD05428C), detail::C(0xFD3024C4), detail::C(0xFD59CB15), detail::C(0xFD82354A), detail::C(0xFDA96330),
    detail::C(0xFDCF5497), detail::C(0xFDF40950), detail::C(0xFE17812D), detail::C(0xFE39BC01), detail::C(0xFE5AB9A2),
    detail::C(0xFE7A79E7), detail::C(0xFE98FCA8), detail::C(0xFEB641BE), detail::C(0xFED24907), detail::C(0xFEED125D),
    detail::C(0xFF069DA1), detail::C(0xFF1EEAB2), detail::C(0xFF35F971), detail::C(0xFF4BC9C3), detail::C(0xFF605B8C),
    detail::C(0xFF73AEB1), detail::C(0xFF85C31C), detail::C(0xFF9698B6), detail::C(0xFFA62F69), detail::C(0xFFB48722),
    detail::C(0xFFC19FCF), detail::C(0xFFCD7960), detail::C(0xFFD813C6), detail::C(0xFFE16EF4), detail::C(0xFFE98ADE),
    detail::C(0xFFF0677A), detail::C(0xFFF604C0), detail::C(0xFFFA62A8), detail::C(0xFFFD812D), detail::C(0xFFFF604B),
    detail::C(0x100000000),
};
// With four entries per degree this demands 90 * 4 + 1 = 361 entries. The extra one is the closing
// 90 degree value: CosRawLookup reads index 360 for cosine at 0 and at 180 degrees. The check
// covers the count and not the values, so it catches a dropped or doubled literal, which would
// shift every later angle, but not a mistyped one. The lookup code also has 360, 1440 and a shift
// by 14 written in, so a new resolution has to change those along with _quarterSineResPower.
static_assert(std::size(_quarterSineConsts) == 90 * (1 << _quarterSineResPower) + 1,
              "_quarterSineConst.Length must be 90 * 2^(_quarterSineResPower) + 1.");
// One quadrant is enough, because CosRawLookup mirrors the index and flips the sign for the other
// three. Cosine of 60 degrees is quarter-degree index 240, read as entry 360 - 240 = 120, which
// gives 0.5. Angles between two entries are blended linearly by CosRaw, so the table's spacing
// limits the accuracy of every sine and cosine.
inline constexpr std::array<Fix, std::size(_quarterSineConsts)> _quarterSine = detail::to_fix(_quarterSineConsts);

// Entry i = atan(2^-i) in degrees * 2^32; the arc tangent uses entries 0..17.
inline constexpr Fix::FixConst _cordicAngleConsts[] = {
    detail::C(0x2D00000000), detail::C(0x1A90A731A6), detail::C(0xE0947407D), detail::C(0x72001124A),
    detail::C(0x3938AA64C), detail::C(0x1CA3794E5), detail::C(0xE52A1AB2), detail::C(0x7296D7A1),
    detail::C(0x394BA51C), detail::C(0x1CA5D9B7), detail::C(0xE52EDC1), detail::C(0x72976FD),
    detail::C(0x394BB82), detail::C(0x1CA5DC2), detail::C(0xE52EE1), detail::C(0x729770),
    detail::C(0x394BB8), detail::C(0x1CA5DC), detail::C(0xE52EE), detail::C(0x72977),
    detail::C(0x394BC), detail::C(0x1CA5E), detail::C(0xE52F), detail::C(0x7297),
};
// Atan2 indexes this by its shift count, so entry i has to stay paired with a shift by i: entry 0
// is 45 degrees, the turn that goes with adding the unshifted components. The entries add up to
// just under 99.9 degrees, the farthest the rotation steps can turn a vector. That covers the
// right half plane, and it is why Atan2 first turns a vector with negative x by 90 degrees. From
// entry 22 on the angles are smaller than one raw Fix step of 0x10000 in this scale.
inline constexpr std::array<Fix, std::size(_cordicAngleConsts)> _cordicAngles = detail::to_fix(_cordicAngleConsts);

// Entry k = 2^32 / k!, the coefficients of the series of e^z - 1.
inline constexpr Fix::FixConst _invFactConsts[] = {
    detail::C(0x100000000), detail::C(0x100000000), detail::C(0x80000000), detail::C(0x2AAAAAAB),
    detail::C(0xAAAAAAB), detail::C(0x2222222), detail::C(0x5B05B0), detail::C(0xD00D0),
    detail::C(0x1A01A), detail::C(0x2E3C), detail::C(0x4A0), detail::C(0x6C),
    detail::C(0x9), detail::C(0x1),
};

// ln 2 and log10 2, times 2^32.
inline constexpr Fix::FixConst _ln2Const = detail::C(0xB17217F8);
// Kept in the same wide form as _ln2Const and narrowed below for Log10. The power series has no
// use for it, since it works with the natural logarithm of 2.
inline constexpr Fix::FixConst _log10_2Const = detail::C(0x4D104D42);
// Turns a base-2 logarithm into a natural one, since ln x = log2 x * ln 2: Log(2) is 1.0 * 0xB172
// raw, about 0.6931. The power function multiplies by the wide constant instead, so that its
// series argument keeps 32 fraction bits.
inline constexpr Fix _ln2 = _ln2Const;
// Log10 uses it the same way. Log2(8) is exactly 3.0, and 3 * 0x4D10 = 0xE730 raw, about 0.9031.
inline constexpr Fix _log10_2 = _log10_2Const;

} // namespace fix_tables

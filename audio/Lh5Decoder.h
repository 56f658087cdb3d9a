#pragma once

#include <cstddef>
#include <cstdint>

// Unpacks data compressed with LHA's -lh5- method: LZSS over an 8 KiB window
// with static Huffman codes sent afresh for every block of symbols.
//
// Block layout, bits read most significant first:
//   16 bits  number of symbols in the block (0 is corrupt)
//   T code   code lengths of the pre-code (5-bit count; 3-bit lengths,
//            7 and up continued in unary; after the third length a 2-bit
//            count of zero lengths)
//   C code   lengths of the 510 literal and match-length symbols, 9-bit
//            count, each length coded with the T code (0: one zero, 1: 3..18
//            zeros, 2: 20..531 zeros, t: length t - 2)
//   P code   lengths of the 14 distance classes, as the T code but 4-bit
//            count and no zero run
//   symbols  C symbol c: below 256 a literal byte, else a match of c - 253
//            bytes; its distance class p gives the distance 1 (p = 0), 2
//            (p = 1) or 2^(p-1) + (p - 1 more bits) + 1.
// A count of 0 means the table has one symbol, read next, and decoding it
// takes no bits. Codes are canonical, as in DEFLATE, and must be complete.
class Lh5Decoder {
public:
    // Fills exactly outputSize bytes from the packed bytes. False when the
    // data is corrupt or runs out first: a bad table, a zero block, a match
    // reaching before the start, or input read more than 2 bytes past its end.
    // Reads and writes only inside the two buffers.
    static bool Decode(const uint8_t* packed, size_t packedSize, uint8_t* output, size_t outputSize);
};

/*
 * Builds both text faces at compile time from readable tables and looks glyphs up by character.
 * Each table holds 95 entries in character-code order, so an entry's index is its code minus 32.
 * Bitmap art is packed into one byte per row, while stroke paths stay as digit text and only gain
 * an advance worked out from their widest x. The lookups return references into constant tables
 * that last as long as the program, and characters outside 32 to 126 get a blank instead of an
 * out-of-range index.
 */
#include "platform/gfx/fonts.h"

#include <algorithm>

namespace stintor::gfx {
namespace {

// Glyph art for ' ' to '~': eight rows of five columns, 'X' set; the glyph
// sits one column in from the left of its 8 x 8 cell.
constexpr std::array<std::string_view, 95> kGlyphArt{
    "..... ..... ..... ..... ..... ..... ..... .....",  // ' '
    "..X.. ..X.. ..X.. ..X.. ..X.. ..... ..X.. .....",  // !
    ".X.X. .X.X. ..... ..... ..... ..... ..... .....",  // "
    ".X.X. .X.X. XXXXX .X.X. XXXXX .X.X. .X.X. .....",  // #
    "..X.. .XXXX X.X.. .XXX. ..X.X XXXX. ..X.. .....",  // $
    "XX... XX..X ...X. ..X.. .X... X..XX ...XX .....",  // %
    ".XX.. X..X. X.X.. .X... X.X.X X..X. .XX.X .....",  // &
    "..X.. ..X.. ..... ..... ..... ..... ..... .....",  // '
    "...X. ..X.. .X... .X... .X... ..X.. ...X. .....",  // (
    ".X... ..X.. ...X. ...X. ...X. ..X.. .X... .....",  // )
    "..... ..X.. X.X.X .XXX. X.X.X ..X.. ..... .....",  // *
    "..... ..X.. ..X.. XXXXX ..X.. ..X.. ..... .....",  // +
    "..... ..... ..... ..... ..... .XX.. ..X.. .X...",  // ,
    "..... ..... ..... XXXXX ..... ..... ..... .....",  // -
    "..... ..... ..... ..... ..... .XX.. .XX.. .....",  // .
    "....X ....X ...X. ..X.. .X... X.... X.... .....",  // /
    ".XXX. X...X X..XX X.X.X XX..X X...X .XXX. .....",  // 0
    "..X.. .XX.. ..X.. ..X.. ..X.. ..X.. .XXX. .....",  // 1
    ".XXX. X...X ....X ...X. ..X.. .X... XXXXX .....",  // 2
    "XXXXX ...X. ..X.. ...X. ....X X...X .XXX. .....",  // 3
    "...X. ..XX. .X.X. X..X. XXXXX ...X. ...X. .....",  // 4
    "XXXXX X.... XXXX. ....X ....X X...X .XXX. .....",  // 5
    "..XX. .X... X.... XXXX. X...X X...X .XXX. .....",  // 6
    "XXXXX ....X ...X. ..X.. .X... .X... .X... .....",  // 7
    ".XXX. X...X X...X .XXX. X...X X...X .XXX. .....",  // 8
    ".XXX. X...X X...X .XXXX ....X ...X. .XX.. .....",  // 9
    "..... .XX.. .XX.. ..... .XX.. .XX.. ..... .....",  // :
    "..... .XX.. .XX.. ..... .XX.. ..X.. .X... .....",  // ;
    "...X. ..X.. .X... X.... .X... ..X.. ...X. .....",  // <
    "..... ..... XXXXX ..... XXXXX ..... ..... .....",  // =
    ".X... ..X.. ...X. ....X ...X. ..X.. .X... .....",  // >
    ".XXX. X...X ....X ...X. ..X.. ..... ..X.. .....",  // ?
    ".XXX. X...X ....X .XX.X X.X.X X.X.X .XXX. .....",  // @
    ".XXX. X...X X...X XXXXX X...X X...X X...X .....",  // A
    "XXXX. X...X X...X XXXX. X...X X...X XXXX. .....",  // B
    ".XXX. X...X X.... X.... X.... X...X .XXX. .....",  // C
    "XXX.. X..X. X...X X...X X...X X..X. XXX.. .....",  // D
    "XXXXX X.... X.... XXXX. X.... X.... XXXXX .....",  // E
    "XXXXX X.... X.... XXXX. X.... X.... X.... .....",  // F
    ".XXX. X...X X.... X.XXX X...X X...X .XXXX .....",  // G
    "X...X X...X X...X XXXXX X...X X...X X...X .....",  // H
    ".XXX. ..X.. ..X.. ..X.. ..X.. ..X.. .XXX. .....",  // I
    "..XXX ...X. ...X. ...X. ...X. X..X. .XX.. .....",  // J
    "X...X X..X. X.X.. XX... X.X.. X..X. X...X .....",  // K
    "X.... X.... X.... X.... X.... X.... XXXXX .....",  // L
    "X...X XX.XX X.X.X X.X.X X...X X...X X...X .....",  // M
    "X...X X...X XX..X X.X.X X..XX X...X X...X .....",  // N
    ".XXX. X...X X...X X...X X...X X...X .XXX. .....",  // O
    "XXXX. X...X X...X XXXX. X.... X.... X.... .....",  // P
    ".XXX. X...X X...X X...X X.X.X X..X. .XX.X .....",  // Q
    "XXXX. X...X X...X XXXX. X.X.. X..X. X...X .....",  // R
    ".XXXX X.... X.... .XXX. ....X ....X XXXX. .....",  // S
    "XXXXX ..X.. ..X.. ..X.. ..X.. ..X.. ..X.. .....",  // T
    "X...X X...X X...X X...X X...X X...X .XXX. .....",  // U
    "X...X X...X X...X X...X X...X .X.X. ..X.. .....",  // V
    "X...X X...X X...X X.X.X X.X.X X.X.X .X.X. .....",  // W
    "X...X X...X .X.X. ..X.. .X.X. X...X X...X .....",  // X
    "X...X X...X .X.X. ..X.. ..X.. ..X.. ..X.. .....",  // Y
    "XXXXX ....X ...X. ..X.. .X... X.... XXXXX .....",  // Z
    ".XXX. .X... .X... .X... .X... .X... .XXX. .....",  // [
    "X.... X.... .X... ..X.. ...X. ....X ....X .....",  // backslash
    ".XXX. ...X. ...X. ...X. ...X. ...X. .XXX. .....",  // ]
    "..X.. .X.X. X...X ..... ..... ..... ..... .....",  // ^
    "..... ..... ..... ..... ..... ..... ..... XXXXX",  // _
    ".X... ..X.. ..... ..... ..... ..... ..... .....",  // `
    "..... ..... .XXX. ....X .XXXX X...X .XXXX .....",  // a
    "X.... X.... XXXX. X...X X...X X...X XXXX. .....",  // b
    "..... ..... .XXX. X.... X.... X...X .XXX. .....",  // c
    "....X ....X .XXXX X...X X...X X...X .XXXX .....",  // d
    "..... ..... .XXX. X...X XXXXX X.... .XXX. .....",  // e
    "..XX. .X..X .X... XXX.. .X... .X... .X... .....",  // f
    "..... ..... .XXXX X...X X...X .XXXX ....X .XXX.",  // g
    "X.... X.... XXXX. X...X X...X X...X X...X .....",  // h
    "..X.. ..... .XX.. ..X.. ..X.. ..X.. .XXX. .....",  // i
    "...X. ..... ..XX. ...X. ...X. ...X. X..X. .XX..",  // j
    "X.... X.... X..X. X.X.. XX... X.X.. X..X. .....",  // k
    ".XX.. ..X.. ..X.. ..X.. ..X.. ..X.. .XXX. .....",  // l
    "..... ..... XX.X. X.X.X X.X.X X.X.X X.X.X .....",  // m
    "..... ..... XXXX. X...X X...X X...X X...X .....",  // n
    "..... ..... .XXX. X...X X...X X...X .XXX. .....",  // o
    "..... ..... XXXX. X...X X...X XXXX. X.... X....",  // p
    "..... ..... .XXXX X...X X...X .XXXX ....X ....X",  // q
    "..... ..... X.XX. XX..X X.... X.... X.... .....",  // r
    "..... ..... .XXXX X.... .XXX. ....X XXXX. .....",  // s
    ".X... .X... XXX.. .X... .X... .X..X ..XX. .....",  // t
    "..... ..... X...X X...X X...X X..XX .XX.X .....",  // u
    "..... ..... X...X X...X X...X .X.X. ..X.. .....",  // v
    "..... ..... X...X X...X X.X.X X.X.X .X.X. .....",  // w
    "..... ..... X...X .X.X. ..X.. .X.X. X...X .....",  // x
    "..... ..... X...X X...X X...X .XXXX ....X .XXX.",  // y
    "..... ..... XXXXX ...X. ..X.. .X... XXXXX .....",  // z
    "...X. ..X.. ..X.. .X... ..X.. ..X.. ...X. .....",  // {
    "..X.. ..X.. ..X.. ..X.. ..X.. ..X.. ..X.. .....",  // |
    ".X... ..X.. ..X.. ...X. ..X.. ..X.. .X... .....",  // }
    "..... ..... .X... X.X.X ...X. ..... ..... .....",  // ~
};

// Turns one art string into eight row bytes. A row takes six characters, five columns and a
// separating blank, so a cell sits at row * 6 + col and the last one read is index 46 of a
// 47-character string. Because the font is built in a constant expression, a string that is too
// short makes at() fail the build rather than read past the end.
constexpr BitmapGlyph ParseGlyph(std::string_view art) {
  BitmapGlyph rows{};
  for (std::size_t row = 0; row < 8; ++row) {
    std::uint8_t bits = 0;
    for (std::size_t col = 0; col < 5; ++col) {
      // Starting at 0x40 leaves bit 7 clear for the empty left column; column 4 lands on 0x04, so
      // bits 1 and 0 stay clear as the gap to the next glyph. The top row of 'A', ".XXX.", becomes
      // 0x20 | 0x10 | 0x08 = 0x38.
      if (art.at(row * 6 + col) == 'X') bits = static_cast<std::uint8_t>(bits | (0x40 >> col));
    }
    rows[row] = bits;
  }
  return rows;
}

// Keeps the order of the art table: '!' (33) is at index 1 and '~' (126) at 94. An entry inserted
// or dropped in the middle would shift the glyphs after it to the wrong characters.
constexpr std::array<BitmapGlyph, 95> BuildBitmapFont() {
  std::array<BitmapGlyph, 95> font{};
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = ParseGlyph(kGlyphArt[i]);
  return font;
}

// Being constexpr, the table is ready before any code runs, so there is no start-up order to
// respect.
constexpr std::array<BitmapGlyph, 95> kBitmapFont = BuildBitmapFont();
// Eight zero rows, so drawing it sets no pixel. It is a named object because BitmapGlyphFor
// returns a reference, which needs something lasting to refer to.
constexpr BitmapGlyph kBlankGlyph{};

// Stroke paths for ' ' to '~'; the advance is filled in from the widest x.
constexpr std::array<std::string_view, 95> kStrokeArt{
    "",                                  // ' '
    "1014 1516",                         // !
    "1011 3031",                         // "
    "1016 3036 0252 0454",               // #
    "4111021333443505 2026",             // $
    "0640 0001 4546",                    // %
    "4612112031320405162644",            // &
    "1011",                              // '
    "20111526",                          // (
    "00111506",                          // )
    "2123 1133 1331",                    // *
    "2125 0343",                         // +
    "151607",                            // ,
    "0343",                              // -
    "1516",                              // .
    "0640",                              // /
    "103041453616050110",                // 0
    "112026 1636",                       // 1
    "01103041420646",                    // 2
    "01103041423313 334445361605",       // 3
    "36300444",                          // 4
    "4000033344453606",                  // 5
    "30100105163645443303",              // 6
    "004016",                            // 7
    "13020110304142331304051636454433",  // 8
    "43130201103041453616",              // 9
    "1213 1516",                         // :
    "1213 151607",                       // ;
    "410345",                            // <
    "0242 0444",                         // =
    "014305",                            // >
    "01103041422324 2526",               // ?
    "34321214144441301001051646",        // @
    "062046 1333",                       // A
    "06003041423303 3344453606",         // B
    "4130100105163645",                  // C
    "00063645413000",                    // D
    "40000646 0333",                     // E
    "400006 0333",                       // F
    "41301001051636454323",              // G
    "0006 4046 0343",                    // H
    "1030 2026 1636",                    // I
    "2040 3035261605",                   // J
    "0006 4004 1346",                    // K
    "000646",                            // L
    "0600234046",                        // M
    "06004640",                          // N
    "103041453616050110",                // O
    "06003041423303",                    // P
    "103041453616050110 2446",           // Q
    "06003041423303 2346",               // R
    "413010010213334445361605",          // S
    "0040 2026",                         // T
    "000516364540",                      // U
    "002640",                            // V
    "0016223640",                        // W
    "0046 4006",                         // X
    "002340 2326",                       // Y
    "00400646",                          // Z
    "20000626",                          // [
    "0046",                              // backslash
    "00202606",                          // ]
    "022042",                            // ^
    "0747",                              // _
    "0011",                              // `
    "12324346 441405163645",             // a
    "0006 0312324345361605",             // b
    "4332120305163645",                  // c
    "4046 4332120305163645",             // d
    "04444332120305163645",              // e
    "16112030 0222",                     // f
    "4247381807 4332120304153544",       // g
    "0006 0312324346",                   // h
    "1216 1011",                         // i
    "22271807 2021",                     // j
    "0006 4204 2346",                    // k
    "101526",                            // l
    "0602 03122326 23324346",            // m
    "0602 0312324346",                   // n
    "123243453616050312",                // o
    "0208 0312324345361605",             // p
    "4248 4332120305163645",             // q
    "0206 042232",                       // r
    "4212031434453606",                  // s
    "10152636 0232",                     // t
    "0205163645 4246",                   // u
    "022642",                            // v
    "0216233642",                        // w
    "0246 4206",                         // x
    "0226 4218",                         // y
    "02420646",                          // z
    "30212213242536",                    // {
    "1016",                              // |
    "10212233242516",                    // }
    "0312233443",                        // ~
};

// Finds the right-most grid column a glyph's strokes touch. Digits alternate between x and y, so
// isX flips after each one. For 'L', "000646", the points are (0,0), (0,6) and (4,6), and the x
// digits 0, 0, 4 give 4. Each coordinate must be a single digit, which limits the grid to 0
// through 9 both ways.
constexpr int WidestX(std::string_view strokes) {
  int widest = 0;
  bool isX = true;
  for (char c : strokes) {
    if (c == ' ') {
      // A blank ends a polyline and is no coordinate: the next digit is an x again.
      isX = true;
      continue;
    }
    // Counting y digits too would let a glyph's height set its width: '|', "1016", would give 6
    // instead of 1 and push the next character five units too far right.
    if (isX) widest = std::max(widest, c - '0');
    isX = !isX;
  }
  return widest;
}

// Pairs each path with its advance. 'A', "062046 1333", reaches x 4 and advances 6 units; 'l',
// "101526", reaches 2 and advances 4, the same as the space. The face is therefore proportional,
// and a text's width has to be summed glyph by glyph, as Painter::TextWidth does.
constexpr std::array<StrokeGlyph, 95> BuildStrokeFont() {
  std::array<StrokeGlyph, 95> font{};
  for (std::size_t i = 0; i < font.size(); ++i) {
    // Two units of air after the ink; a blank is as wide as a narrow letter.
    const int advance = kStrokeArt[i].empty() ? 4 : WidestX(kStrokeArt[i]) + 2;
    // Stores a view, not a copy of the digits; the string literals behind it last for the whole
    // program.
    font[i] = StrokeGlyph{advance, kStrokeArt[i]};
  }
  return font;
}

constexpr std::array<StrokeGlyph, 95> kStrokeFont = BuildStrokeFont();

// Gives the table index, 'A' (65) becoming 33. There is no range check here: a code below 32 would
// go negative and wrap to a huge std::size_t, so Printable must be asked first, as both lookups
// do.
std::size_t Slot(char c) { return static_cast<std::size_t>(static_cast<unsigned char>(c) - 32); }
// Works whether plain char is signed or not: a byte of 128 or above is either negative and fails
// the first test, or above 126 and fails the second.
bool Printable(char c) { return c >= 32 && c <= 126; }

}  // namespace

// Both branches are lvalues of the same const type, so the conditional makes no temporary and the
// returned reference stays valid.
const BitmapGlyph& BitmapGlyphFor(char c) {
  return Printable(c) ? kBitmapFont[Slot(c)] : kBlankGlyph;
}

// Needs no separate blank: slot 0 is the space, with no strokes and an advance of 4. An
// unprintable character therefore draws nothing but still moves the pen by the 4 units that
// TextWidth counts for it.
const StrokeGlyph& StrokeGlyphFor(char c) { return kStrokeFont[Printable(c) ? Slot(c) : 0]; }

}  // namespace stintor::gfx

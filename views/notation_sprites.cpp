/*
 * Passes the score's record numbers on to the sprite lookups and draws the pictures in set mode;
 * symbol and controlSymbol return the same pictures without drawing them.
 */
#include "views/notation_sprites.h"

#include "ui/sprite_sets.h"

namespace notation {

void drawSymbol(int record, bool onLine, int x, int y, int colour) {
    drawSprite(notationSprite(record, onLine), x, y, colour, kSpriteSet);
}

void drawControlSymbol(int record, int x, int y, int colour) {
    drawSprite(songControlSprite(record), x, y, colour, kSpriteSet);
}

}  // namespace notation

namespace notation {
const Sprite& symbol(int record, bool onLine) {
    return notationSprite(record, onLine);
}
const Sprite& controlSymbol(int record) {
    return songControlSprite(record);
}
}  // namespace notation

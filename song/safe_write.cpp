/*
 * Ends a replacement: a reported write failure discards the temporary file, otherwise closing it
 * decides the result.
 */
#include "song/safe_write.h"

bool SafeWrite::commit(bool writeFailed) {
    if (!file_.isOpen()) return false;
    if (writeFailed) {
        file_.discard();
        return false;
    }
    return file_.close();
}

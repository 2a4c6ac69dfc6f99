/*
 * Builds the keys of a note range and computes where each one lies from left to right. The
 * constructor widens the range to whole octaves, derives one size unit from the white keys and
 * ends in setSplitIndex, which runs layOut to fill the centre arrays. The free functions at the
 * end change or read key states within firstKey..lastKey and leave the layout alone.
 */
#include "piano3d/piano_model.h"

#include "core/far_list.h"
#include "platform/far_heap.h"

namespace {

constexpr float kKeyboardWidth = 210.0f;
// Both constants are half widths in units. Five slices of 1.2u make 6u, the width of the three
// fronts C, D, E; seven of 8/7 u make 8u, the four fronts F to B. Slices and fronts therefore line
// up again at every E-F and B-C border.
constexpr float kSliceCDE = 0.6f;         // five slices of 1.2u per C-E group
constexpr float kSliceFGAB = 0.5714286f;  // seven slices of 8/7 u per F-B group

bool inCtoE(int note) {
    return ((note % 12) + 12) % 12 < 5;
}

}  // namespace

PianoModel::PianoModel(int first, int last) {
    // Two black keys are never neighbours, so one step reaches a white key.
    if (!isWhiteNote(first)) --first;
    if (!isWhiteNote(last)) ++last;
    firstKey = static_cast<int16_t>(first);
    lastKey = static_cast<int16_t>(last);
    const int lowC = first - first % 12;
    const int highB = last - last % 12 + 11;
    keyCount = static_cast<int16_t>(highB - lowC + 1);

    // One block holds the key states and then both float arrays, so freeing keys frees all three.
    // The key count is a multiple of 12, which keeps the floats behind the states aligned.
    void* block = platform::farCalloc(static_cast<std::size_t>(keyCount),
                                      sizeof(KeyState) + 2 * sizeof(float));
    requireMemory(block);
    keys = static_cast<KeyState*>(block);
    sliceCentre_ = reinterpret_cast<float*>(keys + keyCount);
    whiteCentre_ = sliceCentre_ + keyCount;

    int whites = 0;
    for (int i = 0; i < keyCount; ++i) {
        keys[i] = KeyState{};
        keys[i].note = static_cast<int8_t>(lowC + i);
        keys[i].white = isWhiteNote(lowC + i) ? 1 : 0;
        whites += keys[i].white;
    }
    // Every front is 2u wide. Notes 21 to 108 fill 12 to 119 with 63 white keys, so u is 210 /
    // 126, about 1.67.
    unit_ = kKeyboardWidth / (2.0f * static_cast<float>(whites));

    const float u = unit_;
    shapes[kShapeBackCDE].halfSize[0] = kSliceCDE * u;
    shapes[kShapeBackFGAB].halfSize[0] = kSliceFGAB * u;
    shapes[kShapeWhiteTop].halfSize[0] = u;
    shapes[kShapeWholeKey].halfSize[0] = u;
    shapes[kShapeBlackCD].halfSize[0] = kSliceCDE * u;
    shapes[kShapeBlackFGA].halfSize[0] = kSliceFGAB * u;
    for (int s = 0; s < 6; ++s) shapes[s].halfSize[1] = s >= kShapeBlackCD ? 2.0f * u : u;
    shapes[kShapeBackCDE].halfSize[2] = backDepth * u;
    shapes[kShapeBackFGAB].halfSize[2] = backDepth * u;
    shapes[kShapeWhiteTop].halfSize[2] = frontDepth * u;
    shapes[kShapeWholeKey].halfSize[2] = (frontDepth + backDepth) * u;
    shapes[kShapeBlackCD].halfSize[2] = backDepth * u;
    shapes[kShapeBlackFGA].halfSize[2] = backDepth * u;

    int split = (keyCount - 1) / 2;
    if (!keys[split].white) ++split;
    // This comes last because layOut needs unit_ and the white flags.
    setSplitIndex(split);
}

PianoModel::~PianoModel() {
    platform::farFree(keys);
}

// Covers the whole array, which can be wider than firstKey..lastKey: in a model of 21 to 108, note
// 12 gives 0.
int PianoModel::indexOf(int note) const {
    const int index = note - keys[0].note;
    return index >= 0 && index < keyCount ? index : -1;
}

float PianoModel::sliceHalfWidth(int index) const {
    return (inCtoE(keys[index].note) ? kSliceCDE : kSliceFGAB) * unit_;
}

// The index must lie within the array, since layOut uses it as a loop bound.
void PianoModel::setSplitIndex(int index) {
    splitIndex = static_cast<int16_t>(index);
    layOut();
}

void PianoModel::setCamera(float x, float y, float z) {
    cameraX = x;
    cameraY = y;
    cameraZ = z;
}

void PianoModel::layOut() {
    const float u = unit_;
    int whitesBefore = 0;
    int whitesAfter = 0;
    for (int i = 0; i < keyCount; ++i) {
        if (!keys[i].white) continue;
        if (i < splitIndex) ++whitesBefore;
        if (i > splitIndex) ++whitesAfter;
    }
    // The extra u on both sides centres a white split key's front on x = 0. With 31 white keys on
    // either side, the edges are -63u and 63u.
    leftStart = -(2.0f * u * whitesBefore) - u;
    rightStart = 2.0f * u * whitesAfter + u;

    // Left half: from index 0 upward, each centre one half width past the previous edge.
    float x = leftStart;
    float previousHalf = 0.0f;
    // Starts one u outside the edge, so that the first white key's step of 2u lands on its centre,
    // leftStart + u.
    float white = leftStart - u;
    for (int i = 0; i < splitIndex; ++i) {
        const float half = sliceHalfWidth(i);
        x += previousHalf + half;
        previousHalf = half;
        sliceCentre_[i] = x;
        if (keys[i].white) white += 2.0f * u;
        // A black key gets the front centre of the white key below it here, and of the one above
        // it in the right half.
        whiteCentre_[i] = white;
    }
    // Right half: from the last index downward to the split key.
    x = rightStart;
    previousHalf = 0.0f;
    white = rightStart + u;
    for (int i = keyCount - 1; i >= splitIndex; --i) {
        const float half = sliceHalfWidth(i);
        x -= previousHalf + half;
        previousHalf = half;
        sliceCentre_[i] = x;
        if (keys[i].white) white -= 2.0f * u;
        whiteCentre_[i] = white;
    }
}

void setKeyState(PianoModel& model, int note, int pressed, int clef, int finger, int held) {
    // The range lies inside the array, so indexOf can't return -1 after this test.
    if (note < model.firstKey || note > model.lastKey) return;
    KeyState& key = model.keys[model.indexOf(note)];
    key.pressed = static_cast<int8_t>(pressed);
    key.clef = static_cast<int16_t>(clef);
    key.finger = static_cast<int8_t>(finger);
    key.held = static_cast<int8_t>(held);
}

KeyState getKeyState(const PianoModel& model, int note) {
    if (note < model.firstKey || note > model.lastKey) {
        KeyState outside;
        outside.note = static_cast<int8_t>(note);
        outside.white = isWhiteNote(note) ? 1 : 0;
        return outside;
    }
    return model.keys[model.indexOf(note)];
}

void releaseAllKeys(PianoModel& model) {
    for (int note = model.firstKey; note <= model.lastKey; ++note)
        setKeyState(model, note, 0, 0, 0, 0);
}

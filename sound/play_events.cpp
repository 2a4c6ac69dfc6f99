/*
 * Keeps timed events and per-measure attributes in order, in lists that are rings: the node before
 * the first is the last. Events may be inserted in any order, and each search starts from the
 * list's cursor, so runs of nearby times stay cheap. Insertion does not maintain deltas, so
 * computeDeltas has to run once the list is complete. The attribute setters share one
 * find-or-create step, and a flag per field tells a set value from a default.
 */
#include "sound/play_events.h"

namespace {

PlayEvent* eventAt(const FarListNode* node) {
    return static_cast<PlayEvent*>(node->item);
}

// Links item in front of node (at the front when node is the first).
int insertBefore(FarList& list, FarListNode* node, void* item) {
    // In the ring the node before the first is the last, so going through prev here would put the
    // item at the end.
    if (node == list.first) return list.insertFirst(item);
    list.cursor = node->prev;
    return list.insertAfterCursor(item);
}

int insertAfter(FarList& list, FarListNode* node, void* item) {
    list.cursor = node;
    return list.insertAfterCursor(item);
}

MeasureAttributes* attributesAt(const FarListNode* node) {
    return static_cast<MeasureAttributes*>(node->item);
}

// The entry of the measure, created in order when missing; null without memory.
MeasureAttributes* entryFor(AttributeList& list, uint16_t measure) {
    FarListNode* later = nullptr;  // the first entry with a larger number
    FarListNode* node = list.first;
    for (int32_t i = 0; i < list.count; ++i, node = node->next) {
        MeasureAttributes* entry = attributesAt(node);
        if (entry->measureNumber == measure) {
            list.cursor = node;
            return entry;
        }
        if (entry->measureNumber > measure) {
            later = node;
            break;
        }
    }
    // Allocated only once the search has failed, so changing a measure that has an entry needs no
    // memory.
    auto* entry = farNew<MeasureAttributes>();
    if (entry == nullptr) return nullptr;
    entry->measureNumber = measure;
    int inserted;
    if (later != nullptr) {
        inserted = insertBefore(list, later, entry);
    } else {
        list.toLast();
        inserted = list.insertAfterCursor(entry);
    }
    // Until it is linked, nothing else refers to the entry, so it must be freed here.
    if (inserted == 0) {
        farDelete(entry);
        return nullptr;
    }
    return entry;
}

}  // namespace

int insertEvent(EventList& list, const PlayEvent& event, Placement placement) {
    auto* copy = farNew<PlayEvent>(event);
    if (copy == nullptr) return 0;
    int inserted;
    if (list.first == nullptr) {
        inserted = list.insertFirst(copy);
    } else {
        FarListNode* node = list.cursor != nullptr ? list.cursor : list.first;
        FarListNode* last = list.first->prev;
        float t = event.time;
        // Early: in front of the first event at t or later. Late: behind the last event at t
        // or earlier.
        auto goesBefore = [&](const FarListNode* n) {
            return placement == Placement::Early ? eventAt(n)->time >= t : eventAt(n)->time > t;
        };
        if (goesBefore(node)) {
            while (node != list.first && goesBefore(node->prev)) node = node->prev;
            inserted = insertBefore(list, node, copy);
        } else {
            while (node != last && !goesBefore(node->next)) node = node->next;
            inserted = insertAfter(list, node, copy);
        }
    }
    if (inserted == 0) farDelete(copy);
    return inserted;
}

int insertEvent(EventList& list, float time, uint8_t status, uint8_t data1, uint8_t data2,
                Placement placement) {
    PlayEvent event;
    event.time = time;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    return insertEvent(list, event, placement);
}

void freeEvents(EventList& list) {
    // The items go first, while the nodes still lead to them.
    list.forEach([](PlayEvent* event) { farDelete(event); });
    list.clearList();
}

void computeDeltas(EventList& list) {
    if (list.count < 2) return;
    FarListNode* node = list.first;
    eventAt(node)->delta = 0;
    for (int32_t i = 1; i < list.count; ++i) {
        node = node->next;
        double difference = static_cast<double>(eventAt(node)->time) - eventAt(node->prev)->time;
        // The half rounds to the nearest tick: a third of a quarter gives 40 even if float error
        // puts it just under. Times must ascend, as a negative difference does not fit the
        // unsigned delta.
        eventAt(node)->delta = static_cast<uint32_t>(difference * 120.0 + 0.5);
    }
}

int setMeasureTempo(AttributeList& list, uint16_t measure, uint16_t tempo) {
    // Counts as success and creates no entry.
    if (tempo == 0) return 1;
    MeasureAttributes* entry = entryFor(list, measure);
    if (entry == nullptr) return 0;
    entry->tempo = tempo;
    entry->flags |= MeasureAttributes::kTempo;
    return 1;
}

int setMeasureKey(AttributeList& list, uint16_t measure, int8_t key) {
    MeasureAttributes* entry = entryFor(list, measure);
    if (entry == nullptr) return 0;
    entry->key = key;
    entry->flags |= MeasureAttributes::kKey;
    return 1;
}

int setMeasureTimeSignature(AttributeList& list, uint16_t measure, uint8_t numerator,
                            uint8_t denominatorPower) {
    MeasureAttributes* entry = entryFor(list, measure);
    if (entry == nullptr) return 0;
    entry->numerator = numerator;
    entry->denominatorPower = denominatorPower;
    entry->flags |= MeasureAttributes::kTimeSignature;
    return 1;
}

uint8_t findAttributes(AttributeList& list, uint16_t measure, uint8_t mask) {
    FarListNode* node = list.first;
    for (int32_t i = 0; i < list.count; ++i, node = node->next) {
        if (attributesAt(node)->measureNumber == measure) {
            list.cursor = node;
            // The result is also 0 when the entry has none of the mask's bits; the cursor has
            // moved to it even then.
            return attributesAt(node)->flags & mask;
        }
    }
    return 0;
}

bool findAttributesInForce(AttributeList& list, uint16_t measure, uint8_t mask) {
    if (list.first == nullptr) return false;
    FarListNode* node = list.first->prev;
    for (int32_t i = 0; i < list.count; ++i, node = node->prev) {
        const MeasureAttributes* entry = attributesAt(node);
        if (entry->measureNumber <= measure && (entry->flags & mask) != 0) {
            list.cursor = node;
            return true;
        }
    }
    return false;
}

bool findFirstAttributes(AttributeList& list, uint8_t mask) {
    FarListNode* node = list.first;
    for (int32_t i = 0; i < list.count; ++i, node = node->next) {
        if ((attributesAt(node)->flags & mask) != 0) {
            list.cursor = node;
            return true;
        }
    }
    return false;
}

void freeAttributes(AttributeList& list) {
    list.forEach([](MeasureAttributes* entry) { farDelete(entry); });
    list.clearList();
}

int8_t keySharps(int keyCode) {
    // Codes 0 to 7 are sharps, 8 to 15 flats: 3 gives 3, 10 gives -2, and both 0 and 8 give 0.
    return static_cast<int8_t>(keyCode <= 7 ? keyCode : 8 - keyCode);
}

uint8_t denominatorPower(int denominator) {
    uint8_t power = 0;
    // 8 goes to 4, 2, 1 in three steps, so the result is 3; 0 and 1 give 0.
    while (denominator > 1) {
        denominator >>= 1;
        ++power;
    }
    return power;
}

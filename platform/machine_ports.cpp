// The I/O port map: which card answers at which port.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/host/machine_internal.h"
#include "platform/machine.h"

namespace platform {
namespace {

struct Plug {
    uint16_t first, count;
    PortHandler* card;
};

struct PortMap {
    std::mutex lock;
    std::vector<Plug> plugs;

    // Searches from the newest plug back, so where ranges overlap the card plugged last answers.
    PortHandler* find(uint16_t port) {
        std::lock_guard guard(lock);
        for (auto it = plugs.rbegin(); it != plugs.rend(); ++it) {
            // The first test keeps the difference from going negative: first 0x20 with count 2
            // takes 0x20 and 0x21, not 0x22.
            if (port >= it->first && port - it->first < it->count) return it->card;
        }
        return nullptr;
    }
};

PortMap& portMap() {
    static PortMap* map = new PortMap;
    return *map;
}

}  // namespace

void plugPorts(uint16_t first, uint16_t count, PortHandler* card) {
    PortMap& map = portMap();
    std::lock_guard guard(map.lock);
    map.plugs.push_back({first, count, card});
}

void unplugPorts(PortHandler* card) {
    PortMap& map = portMap();
    std::lock_guard guard(map.lock);
    // Drops every range of the card, such as both pairs of the interrupt controllers.
    std::erase_if(map.plugs, [card](const Plug& p) { return p.card == card; });
}

uint8_t inPort(uint16_t port) {
    ensureMachine();
    // find() has released the map's lock by the time the card runs, so an interrupt handler
    // started by the card can use ports itself.
    PortHandler* card = portMap().find(port);
    return card ? card->in(port) : 0xFF;
}

void outPort(uint16_t port, uint8_t value) {
    ensureMachine();
    if (PortHandler* card = portMap().find(port)) card->out(port, value);
}

}  // namespace platform

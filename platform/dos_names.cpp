// 8.3 names, aliases and wildcard patterns.
#include "platform/host/dos_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace platform {
namespace {

// The range test must come first: strchr also finds the terminating zero, so a zero byte would
// otherwise be refused only by luck of that search.
bool isNameCharacter(unsigned char c) {
    if (c <= 32 || c >= 127) return false;
    if (c >= 'a' && c <= 'z') return false;
    return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool hasLower(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool hasUpper(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The characters of a host name part that may stand in an alias, in upper case.
std::string aliasCharacters(const std::string& part, std::size_t limit) {
    std::string out;
    for (char ch : part) {
        unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(ch)));
        if (isNameCharacter(c)) out += static_cast<char>(c);
        if (out.size() == limit) break;
    }
    return out;
}

std::string fcbForm(const std::string& name) {
    if (name == "." || name == "..") return name + std::string(11 - name.size(), ' ');
    std::string out(11, ' ');
    std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto fill = [&out](const std::string& part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                std::fill(out.begin() + at + i, out.begin() + at + width, '?');
                return;
            }
            out[at + i] = part[i];
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return out;
}

}  // namespace

// Splits at the first dot, so a second one lands in the extension and fails there, as '.' is not a
// name character.
bool isValidShortName(const std::string& name) {
    std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8) return false;
    if (dot != std::string::npos && (ext.empty() || ext.size() > 3)) return false;
    auto valid = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(),
                           [](char c) { return isNameCharacter(static_cast<unsigned char>(c)); });
    };
    return valid(base) && valid(ext);
}

// Only cuts and raises the case; the result can still be invalid. "a.b.cde" becomes "A.B.C", so
// callers check it with isValidShortName.
std::string normaliseDosComponent(const std::string& component) {
    if (component == "." || component == "..") return component;
    std::string name = upper(component);
    std::size_t dot = name.find('.');
    if (dot == std::string::npos) return name.substr(0, 8);
    std::string base = name.substr(0, std::min<std::size_t>(dot, 8));
    return base + "." + name.substr(dot + 1, 3);
}

// Names are claimed in three passes through the shared set taken: names that show as themselves,
// then kept aliases, then new numbers. A kept alias that a plain name has claimed is replaced by a
// new one. The result is in host name order, not in the order given.
std::vector<HostDosName> dosNamesOfFolder(std::vector<std::string> hostNames,
                                          const std::map<std::string, std::string>& kept) {
    // Byte order puts capitals before small letters, so README.TXT claims its name before
    // readme.txt, and numbering does not depend on the order of the input.
    std::sort(hostNames.begin(), hostNames.end());
    std::vector<HostDosName> result;
    result.reserve(hostNames.size());
    std::set<std::string> taken;
    for (const std::string& host : hostNames) {
        std::string dos;
        std::string up = upper(host);
        bool singleCase = !(hasLower(host) && hasUpper(host));
        if (singleCase && isValidShortName(up) && taken.insert(up).second) dos = up;
        result.push_back({host, dos});
    }
    for (HostDosName& entry : result) {
        auto alias = kept.find(entry.host);
        if (entry.dos.empty() && alias != kept.end() && taken.insert(alias->second).second)
            entry.dos = alias->second;
    }
    std::map<std::string, unsigned> nextNumber;
    for (HostDosName& entry : result) {
        if (!entry.dos.empty()) continue;
        const std::string& host = entry.host;
        // A leading dot does not start an extension: ".bashrc" is all base.
        std::size_t dot = host.rfind('.');
        bool hasExtension = dot != std::string::npos && dot > 0;
        std::string base = aliasCharacters(hasExtension ? host.substr(0, dot) : host, 6);
        std::string ext = hasExtension ? aliasCharacters(host.substr(dot + 1), 3) : "";
        // A part can lose all its characters: " .txt" has only a blank before the dot and becomes
        // "_~1.TXT".
        if (base.empty()) base = "_";
        // Numbers already given to this base and extension are not tried again.
        unsigned& n = nextNumber[base + "." + ext];
        // The base shrinks as the number grows, so LONGFI~9 is followed by LONGF~10. A shortened
        // base can meet a name of another base, which is why each candidate is still tried against
        // taken.
        for (++n;; ++n) {
            std::string tail = "~" + std::to_string(n);
            std::string candidate = base.substr(0, 8 - tail.size()) + tail;
            if (!ext.empty()) candidate += "." + ext;
            if (taken.insert(candidate).second) {
                entry.dos = candidate;
                break;
            }
        }
    }
    return result;
}

bool dosPatternMatches(const std::string& pattern, const std::string& name) {
    std::string p = fcbForm(upper(pattern));
    std::string n = fcbForm(name);
    for (std::size_t i = 0; i < 11; ++i) {
        if (p[i] != '?' && p[i] != n[i]) return false;
    }
    return true;
}

}  // namespace platform

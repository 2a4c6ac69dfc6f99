// The 8.3 view of host file names: which host names show as themselves, the BASE~N.EXT
// aliases of the others, and DOS wildcard patterns.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

// True for a valid DOS 8.3 name in upper case: 1-8 characters, optionally a dot and 1-3
// more, none of them a control character, blank or one of " * + , . / : ; < = > ? [ \ ] |
// (nor a lower-case letter or a byte above 126).
bool isValidShortName(const std::string& name);

// How a name typed in a DOS path reaches the file system: upper case, the base cut to
// eight characters and the extension to three, as DOS does.
std::string normaliseDosComponent(const std::string& component);

struct HostDosName {
    std::string host;
    std::string dos;
};

// The DOS names of the entries of one host folder (without "." and ".."). A name shows as
// itself in upper case when that is a valid 8.3 name and the name has no mixed case (all
// lower or all upper); when two such names differ only in case, the first in byte order
// (the upper-case one) keeps it. Every other name gets an alias: up to six characters of its
// base, "~N", and up to three of its extension, numbered in the byte order of the host names
// so that the aliases stay the same while the folder does. A name that already has an alias in
// kept (host name to alias) keeps it unless a plain name now shows as that alias, so that a
// file's alias does not change while the program runs when other files come and go beside it.
std::vector<HostDosName> dosNamesOfFolder(std::vector<std::string> hostNames,
                                          const std::map<std::string, std::string>& kept = {});

// DOS wildcard matching of a name against a pattern as find first does it: both are taken
// as an eight-character name and a three-character extension padded with blanks, '*' fills
// the rest of its field with '?', and '?' matches any character or the padding.
bool dosPatternMatches(const std::string& pattern, const std::string& name);

}  // namespace platform

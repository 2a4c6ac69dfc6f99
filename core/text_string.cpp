/*
 * Implements two owning strings that differ in how they meet a lack of memory: the near one ends
 * the program, the far one becomes null and carries on as empty text. Both replace their text
 * through assign, which builds the new block before it frees the old one. Lengths are not stored
 * but counted up to the terminator at each call.
 */
#include "core/text_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/far_list.h"
#include "platform/far_heap.h"

// Near strings: every block is exactly length + 1 bytes and the pointer is never null.

TextString::TextString() : text_(nullptr) {
    assign("", 0);
}
TextString::TextString(const char* text) : text_(nullptr) {
    if (text == nullptr) text = "";
    assign(text, std::strlen(text));
}
TextString::TextString(std::size_t count, char c) : text_(nullptr) {
    assign("", 0);
    // Grows the one-byte empty block to count characters and a terminator; with count 0 the result
    // is the empty text.
    char* block = static_cast<char*>(std::realloc(text_, count + 1));
    requireMemory(block);
    std::memset(block, c, count);
    block[count] = '\0';
    text_ = block;
}
TextString::TextString(const TextString& other) : text_(nullptr) {
    assign(other.text_, other.length());
}
TextString& TextString::operator=(const TextString& other) {
    if (this != &other) assign(other.text_, other.length());
    return *this;
}
TextString& TextString::operator=(const char* text) {
    if (text == nullptr) text = "";
    assign(text, std::strlen(text));
    return *this;
}
TextString::~TextString() {
    std::free(text_);
}

void TextString::assign(const char* text, std::size_t length) {
    char* block = static_cast<char*>(std::malloc(length + 1));
    requireMemory(block);
    // The copy comes before the free because text may point into text_ itself, as it does when
    // truncate calls this.
    std::memcpy(block, text, length);
    block[length] = '\0';
    std::free(text_);
    text_ = block;
}

TextString& TextString::operator+=(const char* text) {
    if (text == nullptr) return *this;
    std::size_t a = length(), b = std::strlen(text);
    char* block = static_cast<char*>(std::malloc(a + b + 1));
    requireMemory(block);
    std::memcpy(block, text_, a);
    // Copies b + 1 bytes to take the terminator along: "abc" and "xxx" need 3 + 3 + 1 = 7 bytes.
    std::memcpy(block + a, text, b + 1);
    std::free(text_);
    text_ = block;
    return *this;
}
TextString& TextString::operator+=(const TextString& other) {
    TextString copy(other);  // other may be this
    return *this += copy.text_;
}
bool TextString::operator==(const TextString& other) const {
    return std::strcmp(text_, other.text_) == 0;
}
std::size_t TextString::length() const {
    return std::strlen(text_);
}
void TextString::truncate(std::size_t n) {
    // Moves the kept part to a smaller block, so even shortening needs memory; an n at or beyond
    // the length changes nothing.
    if (n < length()) assign(text_, n);
}

// Far strings: null means empty; an allocation failure leaves null and raises the flag.

FarTextString::FarTextString() : text_(nullptr) {
    assign("");
}
FarTextString::FarTextString(const FarTextString& other) : text_(nullptr) {
    // A null source gives a null copy, without an allocation and without raising the flag.
    if (other.text_ != nullptr) assign(other.text_);
}
FarTextString& FarTextString::operator=(const FarTextString& other) {
    if (this == &other) return *this;
    if (other.text_ == nullptr) {
        platform::farFree(text_);
        text_ = nullptr;
    } else {
        assign(other.text_);
    }
    return *this;
}
FarTextString& FarTextString::operator=(const char* text) {
    assign(text != nullptr ? text : "");
    return *this;
}
FarTextString::~FarTextString() {
    platform::farFree(text_);
}

void FarTextString::assign(const char* text) {
    std::size_t n = std::strlen(text);
    char* block = static_cast<char*>(platform::farMalloc(n + 1));
    // On failure the old text is still freed below and text_ becomes null, so the previous
    // contents are lost, not kept.
    if (checkFar(block)) {
        std::memcpy(block, text, n + 1);
    }
    platform::farFree(text_);
    text_ = block;
}

std::size_t FarTextString::length() const {
    return text_ != nullptr ? std::strlen(text_) : 0;
}
void FarTextString::truncate(std::size_t n) {
    // Cuts in place, unlike the near version: it cannot fail, but the block keeps its size.
    if (text_ != nullptr && n < std::strlen(text_)) text_[n] = '\0';
}
const char* FarTextString::nearCopy() const {
    static char buffer[128];
    // 127 characters and the terminator fill the 128 bytes; longer text is cut. A null string has
    // length 0 and skips the copy.
    std::size_t n = std::min<std::size_t>(length(), 127);
    if (n > 0) std::memcpy(buffer, text_, n);
    buffer[n] = '\0';
    return buffer;
}

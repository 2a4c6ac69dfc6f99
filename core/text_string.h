// The program's two string types: TextString in near memory (allocation failure is fatal) and
// FarTextString in far memory (null counts as empty; failure raises farAllocFailed).
#pragma once

#include <cstddef>

class TextString {
  public:
    TextString();
    TextString(const char* text);  // NOLINT: implicit on purpose, like the texts it replaces
    TextString(std::size_t count, char c);
    TextString(const TextString& other);
    TextString& operator=(const TextString& other);
    TextString& operator=(const char* text);
    ~TextString();

    TextString& operator+=(const TextString& other);
    TextString& operator+=(const char* text);
    bool operator==(const TextString& other) const;
    bool operator!=(const TextString& other) const { return !(*this == other); }

    const char* text() const { return text_; }
    std::size_t length() const;
    void truncate(std::size_t n);

  private:
    void assign(const char* text, std::size_t length);
    char* text_;
};

class FarTextString {
  public:
    FarTextString();  // a one-byte block holding an empty text
    FarTextString(const FarTextString& other);
    FarTextString& operator=(const FarTextString& other);
    FarTextString& operator=(const char* text);
    ~FarTextString();

    // Null when empty-by-failure; text() never returns null.
    const char* text() const { return text_ != nullptr ? text_ : ""; }
    bool isNull() const { return text_ == nullptr; }
    std::size_t length() const;
    // Keeps at most n characters.
    void truncate(std::size_t n);
    // Copies at most 127 characters into one shared 128-byte buffer (overwritten by the next call).
    const char* nearCopy() const;

  private:
    void assign(const char* text);
    char* text_;
};

// The settings store's bounds on what it reads (size, nesting) and its writing of bytes that
// are not UTF-8.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/SettingsStore.h"

namespace {

// Feeds text to SettingsStore::LoadFromText and checks the verdict, the error message and what
// ToText makes of the loaded data. Nested builds a value wrapped in a chosen number of brackets,
// so a case can sit exactly on the depth limit or one past it. Rewritten sends a text through load
// and write, and the last test loads that result again, since a store has to be able to read its
// own output.
std::string Nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(SettingsStoreBounds, NestingAndSizeBeyondTheBoundsAreUnreadable) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty: it loads
    };
    // The wrapper {"p": " and "} takes 7 + 2 = 9 bytes, so a pad of kMaxFileBytes - 9 lands
    // exactly on the bound and one more x goes over it.
    const std::string pad(SettingsStore::kMaxFileBytes - 9, 'x');  // {"p": "…"} of exactly the bound
    const Case cases[] = {
        {"64 objects deep", Nested(64, R"({"a":)", "}"), ""},
        {"65 objects deep", Nested(65, R"({"a":)", "}"), "it nests deeper than 64 levels"},
        {"an object holding arrays 64 deep", R"({"a":)" + Nested(63, "[", "]") + "}", ""},
        {"an object holding arrays 65 deep", R"({"a":)" + Nested(64, "[", "]") + "}", "it nests deeper than 64 levels"},
        {"brackets inside a string do not nest", R"({"a": ")" + std::string(100, '[') + "\"}", ""},
        {"an escaped quote does not end the string", R"({"a": "\")" + std::string(100, '{') + "\"}", ""},
        {"an escaped backslash does end it", R"({"a": "\\", "b":)" + Nested(64, "[", "]") + "}",
         "it nests deeper than 64 levels"},
        {"what follows a NUL byte is not read, as by the parser", std::string("{}\0", 3) + Nested(65, "[", "]"), ""},
        {"exactly 1 MB", "{\"p\": \"" + pad + "\"}", ""},
        {"a byte more than 1 MB", "{\"p\": \"" + pad + "x\"}", "it is larger than 1 MB"},
    };
    // Index 8 is the "exactly 1 MB" case; a case inserted before it moves the index. The check
    // fails if the 9 bytes of wrapper no longer match the text.
    ASSERT_EQ(cases[8].text.size(), SettingsStore::kMaxFileBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store;
        // A key from before the load has to be gone afterwards whether the load succeeds or is
        // refused, so a refused text does not leave old values behind.
        store.SetInt("left over", 1);
        std::string error;
        EXPECT_EQ(store.LoadFromText(c.text, &error), c.error.empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(store.HasKey("left over"), false);
    }
}

TEST(SettingsStoreBounds, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
    SettingsStore store;
    store.SetString("name", "bad \xFF\xFE byte");
    std::string text;
    ASSERT_NO_THROW(text = store.ToText());
    SettingsStore again;
    ASSERT_TRUE(again.LoadFromText(text));
    // The two bad bytes are replaced one by one: FF and FE each become EF BF BD, the UTF-8 form of
    // U+FFFD, and the text around them is kept.
    EXPECT_EQ(again.GetString("name"), "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
}

}  // namespace

namespace {

// What a store of `text` is written as, read and saved by the store.
std::string Rewritten(const std::string& text) {
    SettingsStore store;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so do
    // not compile in a function that returns a string.
    EXPECT_TRUE(store.LoadFromText(text));
    return store.ToText();
}

TEST(SettingsStoreBounds, WhatTheStoreWritesOfAStoreItReadAtTheBoundReadsBack) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each round adds 3 bytes and the loop stops at kMaxFileBytes - 16 or up to 2 bytes above, so
    // with the 3 closing bytes the text ends at least 11 bytes below the bound. The final 1
    // follows the last comma, which JSON does not allow before a bracket.
    std::string numbers = R"({"n":[)";
    while (numbers.size() < SettingsStore::kMaxFileBytes - 16) numbers += "12,";
    numbers += "1]}";
    const std::string pad(SettingsStore::kMaxFileBytes - 9, 'x');
    const Case cases[] = {
        {"a compact store of many small numbers (indented, it tripled)", numbers},
        {"a store of exactly 1 MB, spaced as a person writes it", "{\"p\": \"" + pad + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.text.size(), SettingsStore::kMaxFileBytes);
        const std::string written = Rewritten(c.text);
        // The spaced case is the tight one: written compactly with a final newline, it loses the
        // space after the colon and gains the newline, which brings it back to exactly the bound.
        EXPECT_LE(written.size(), SettingsStore::kMaxFileBytes);
        SettingsStore again;
        std::string error;
        EXPECT_TRUE(again.LoadFromText(written, &error)) << error;
    }
}

}  // namespace

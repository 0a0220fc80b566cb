/*
 * Checks that text bound for the log is made printable and kept to a bounded length. The first
 * tests call printable directly with malformed bytes and long values; the last sends a huge
 * message through a log and reads back the captured line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

using engine::printable;

TEST(Printable, EscapesWhatIsNotUtf8OrPrintable) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // Literals are split after some hex escapes because a following letter such as b would be read
    // as another hex digit. The last row passes its length, 14, since the text holds a zero byte
    // that would otherwise end it.
    const Case cases[] = {
        {"plain", "Scene: [a.json] ok", "Scene: [a.json] ok"},
        {"valid UTF-8 kept", "\xc3\xbc" "ber \xe6\x97\xa5 \xf0\x9f\x8e\xae", "\xc3\xbc" "ber \xe6\x97\xa5 \xf0\x9f\x8e\xae"},
        {"stray byte", "a\xff" "b", "a\\xff" "b"},
        {"cut sequence", "x\xe2\x82", "x\\xe2\\x82"},
        {"overlong form", "\xc0\xaf", "\\xc0\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"control characters", std::string("line\nbreak\0end", 14), "line\\x0abreak\\x00end"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.what;
}

TEST(Printable, CutsTheMiddleOfLongValuesOnCharacterBoundaries) {
    const std::string value = "START" + std::string(10000, 'a') + "END";
    const std::string cut = printable(value, 200);
    EXPECT_LE(cut.size(), 200u);
    EXPECT_EQ(cut.rfind("START", 0), 0u) << cut;
    EXPECT_EQ(cut.substr(cut.size() - 3), "END") << cut;
    EXPECT_NE(cut.find("bytes cut]"), std::string::npos) << cut;

    std::string accents;
    // Each character takes two bytes, 1000 in all, so a cut at a careless offset would leave half
    // of one. The second pass would escape such a lone byte, so unchanged output shows there is
    // none.
    for (int i = 0; i < 500; ++i) accents += "\xc3\xa9";
    const std::string cutAccents = printable(accents, 100);
    EXPECT_LE(cutAccents.size(), 100u);
    EXPECT_EQ(printable(cutAccents, 1000), cutAccents) << "no character was split: " << cutAccents;
}

TEST(Printable, EveryLogLineGoesThroughIt) {
    engine::Log log;
    log.capture();
    log.error("key '" + std::string(5'000'000, 'k') + "\xff' unknown");
    ASSERT_EQ(log.captured().size(), 1u);
    const std::string& line = log.captured()[0].text;
    EXPECT_LE(line.size(), engine::kMaxLogLine);
    // The last 14 characters include the escaped byte, so the end of the message survives the cut
    // and escaping is applied as well.
    EXPECT_EQ(line.substr(line.size() - 14), "k\\xff' unknown");
}

}  // namespace

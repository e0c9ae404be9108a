/*
 * Checks the text encoding behind a mail draft link: bytes outside the unreserved set become %XX,
 * so a subject or body cannot add fields of its own to the link.
 */
#include "platform/sdl/DesktopShare.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopShareTest, PercentEncodingKeepsOnlyUnreservedBytes) {
    // An accented letter of two UTF-8 bytes becomes two escapes, %C3%A9.
    const std::pair<std::string, std::string> cases[] = {
        {"Tidewell Pop", "Tidewell%20Pop"},
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"x&subject=y", "x%26subject%3Dy"},
        {"https://host/p?id=1", "https%3A%2F%2Fhost%2Fp%3Fid%3D1"},
        {"line\nbreak%", "line%0Abreak%25"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(DesktopShare::PercentEncode(text), encoded) << text;
}

TEST(DesktopShareTest, MailDraftCarriesSubjectAndBodyThatCannotBreakOut) {
    EXPECT_EQ(DesktopShare::MailtoLink("Tidewell Pop", "Get it: https://s/x?id=a&b=c"),
              "mailto:?subject=Tidewell%20Pop&body=Get%20it%3A%20https%3A%2F%2Fs%2Fx%3Fid%3Da%26b%3Dc");
    // Shell and address metacharacters stay inside the encoded values.
    const std::string link = DesktopShare::MailtoLink("a'b\"c", "$(rm -rf ~); `x` | y > z");
    // The link's own ?, = and & are not in this set, since they separate its fields.
    EXPECT_EQ(link.find_first_of("'\"$`|>;() "), std::string::npos) << link;
}

}  // namespace

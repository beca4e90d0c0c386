/*
 * Checks how a system locale becomes the program's language code, and how that code becomes an ISO
 * name. The first two tests pass strings straight in; the last sets the locale variables through
 * ScopedEnvironment and asks for the default language.
 */
#include "framework/language_codes.h"

#include "support/scoped_environment.h"

#include <gtest/gtest.h>

TEST(LanguageCodes, TheLocaleGivesTheProgramsCode)
{
    // The encoding and the @ modifier are ignored, and so are letter case and the choice of - or
    // _. A script outranks the region: zh_Hant_CN is ztpc although CN alone gives zh.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "en"},  {"fr_FR.UTF-8", "fr"}, {"de", "de"},          {"pt_BR.UTF-8", "br"},
        {"pt_PT", "br"},        {"zh_CN.UTF-8", "zh"}, {"zh_SG", "zh"},       {"zh_TW.UTF-8", "ztpc"},
        {"zh_HK", "ztpc"},      {"zh_MO", "ztpc"},     {"zh-Hant", "ztpc"},   {"zh_Hant_CN", "ztpc"},
        {"zh_Hans_HK", "zh"},   {"ja_JP.eucJP", "ja"}, {"C", "en"},           {"C.UTF-8", "en"},
        {"POSIX", "en"},        {"", "en"},            {"sr_RS@latin", "sr"}, {"KO_kr", "ko"},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(platform::default_language_for_locale(locale), code) << locale;
}

TEST(LanguageCodes, CodesMapToTheirIsoNames)
{
    EXPECT_EQ(platform::get_iso_code("br"), "pt");
    EXPECT_EQ(platform::get_iso_code("zh"), "zh-hans");
    EXPECT_EQ(platform::get_iso_code("zt"), "zh-hant");
    EXPECT_EQ(platform::get_iso_code("ztpc"), "zh-hant");
    EXPECT_EQ(platform::get_iso_code("ja"), "ja");
    // Both codes name traditional Chinese, but only zt is forbidden.
    EXPECT_TRUE(platform::is_language_forbidden("zt"));
    EXPECT_FALSE(platform::is_language_forbidden("ztpc"));
}

TEST(LanguageCodes, TheFirstLocaleVariableSetDecides)
{
    ScopedEnvironment environment;
    // An empty variable counts as unset, so LC_MESSAGES decides.
    environment.set("LC_ALL", "");
    environment.set("LC_MESSAGES", "ko_KR.UTF-8");
    environment.set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(platform::get_default_language(), "ko");
    environment.set("LC_MESSAGES", nullptr);
    EXPECT_EQ(platform::get_default_language(), "fr");
    environment.set("LANG", nullptr);
    EXPECT_EQ(platform::get_default_language(), "en");
}

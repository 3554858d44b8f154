#include "common/Collection.h"
#include "common/Configuration.h"

#include "service/Errors.h"

#include <gtest/gtest.h>

#include <sstream>

namespace moru::common {
namespace {

using service::ServiceError;

TEST(ServerConfiguration, AnEntryWithAUrlNamesAServerAndItsSchema)
{
    const auto entries = ParseConfiguration(R"({"databases": [
        {"alias": "FILE", "path": "a.db"},
        {"alias": "TEAM", "url": "postgresql://reader@db.example:5432/props", "schema": "pure", "password": "x"}]})");
    ASSERT_EQ(2u, entries.size());
    EXPECT_FALSE(entries[0].OnServer());
    EXPECT_EQ("a.db", entries[0].Path);
    EXPECT_TRUE(entries[1].OnServer());
    EXPECT_EQ("postgresql://reader@db.example:5432/props", entries[1].Url);
    EXPECT_EQ("pure", entries[1].Schema.value_or(""));
    EXPECT_EQ("x", entries[1].Password.value_or(""));
}

TEST(ServerConfiguration, RefusesEntriesThatAreNeitherOrBoth)
{
    EXPECT_THROW(ParseConfiguration(R"({"databases": [{"alias": "A"}]})"), ServiceError);
    EXPECT_THROW(ParseConfiguration(R"({"databases": [{"alias": "A", "path": "a.db", "url": "postgresql://h/d"}]})"),
                 ServiceError);
    EXPECT_THROW(ParseConfiguration(R"({"databases": [{"alias": "A", "url": ""}]})"), ServiceError);
    EXPECT_THROW(ParseConfiguration(R"({"databases": [{"alias": "A", "url": 5}]})"), ServiceError);
    EXPECT_THROW(ParseConfiguration(R"({"databases": [{"alias": "A", "url": "postgresql://h/d", "schema": 1}]})"),
                 ServiceError);
}

TEST(ServerConfiguration, UrlsLoseTheirPasswordWhereverItIsWritten)
{
    EXPECT_EQ("postgresql://reader@host:5432/db", UrlWithoutPassword("postgresql://reader:s3cret@host:5432/db"));
    EXPECT_EQ("postgresql://reader@host/db?sslmode=require",
              UrlWithoutPassword("postgresql://reader@host/db?password=s3cret&sslmode=require"));
    EXPECT_EQ("postgresql://reader@host/db?sslmode=require&application_name=a",
              UrlWithoutPassword("postgresql://reader@host/db?sslmode=require&password=s3cret&application_name=a"));
    EXPECT_EQ("postgresql://host/db", UrlWithoutPassword("postgresql://host/db"));
    // An @ after the authority (in a parameter) is no user part.
    EXPECT_EQ("postgresql://host/db?options=a@b", UrlWithoutPassword("postgresql://host/db?options=a@b"));
    EXPECT_EQ("postgresql://us@er@host/db", UrlWithoutPassword("postgresql://us@er:pw@host/db"));
}

TEST(ServerConfiguration, ResultTextsNeverShowAPassword)
{
    // A server that cannot be reached: the entry's result names it, without what the url held.
    DatabaseCollection collection(
        std::make_shared<service::DatabankCollection>(), nullptr,
        [](const DatabaseEntry&, const std::string&) -> OpenedDatabase { throw ServiceError("no route to the host"); });
    std::istringstream configuration(
        R"({"databases": [{"alias": "TEAM", "url": "postgresql://reader:s3cret@host/db?password=s3cret", "password": "s3cret"}]})");
    const std::string result = collection.InitializeFromConfigurationFile(&configuration, "", "s3cret");
    EXPECT_EQ(std::string::npos, result.find("s3cret")) << result;
    EXPECT_EQ("Database 'TEAM' (postgresql://reader@host/db) could not be connected: no route to the host.", result);
}

TEST(ServerConfiguration, MixedConfigurationsGoToEachEntrysBackendInOrder)
{
    std::vector<std::string> opened;
    auto opener = [&](const char* kind) {
        return [&opened, kind](const DatabaseEntry& entry, const std::string&) -> OpenedDatabase {
            opened.push_back(std::string(kind) + " " + entry.Alias);
            if (entry.Alias == "LOCKED") return {nullptr, Admission::NeedsPassword};
            return {nullptr, Admission::WrongPassword};
        };
    };
    DatabaseCollection collection(std::make_shared<service::DatabankCollection>(), opener("file"), opener("server"));
    std::istringstream configuration(R"({"databases": [{"alias": "A", "path": "a.db"},
        {"alias": "LOCKED", "url": "postgresql://h/d", "schema": "s"}, {"alias": "B", "path": "b.db"}]})");
    const std::string result = collection.InitializeFromConfigurationFile(&configuration, "/config/databases.json", "");
    EXPECT_EQ((std::vector<std::string>{"file A", "server LOCKED", "file B"}), opened);
    EXPECT_NE(std::string::npos,
              result.find("Database 'LOCKED' (postgresql://h/d, schema s) is secured and was not connected without "
                          "its password: SECURED"))
        << result;
    EXPECT_NE(std::string::npos, result.find("Database 'B' (/config/b.db) is secured and was not connected: the "
                                             "password is wrong."))
        << result;
    EXPECT_EQ(0, collection.Count());
}

} // namespace
} // namespace moru::common

// The built program: it carries its data and starts.
#include <gtest/gtest.h>

#include <string>

#include "app/Data_Archive.h"
#include "tests/Test_Files.h"

TEST(Program, CarriesItsDataArchive)
{
    Temp_Dir elsewhere; // no loose data/ folder here
    Scoped_Cwd cwd(elsewhere.path());
    Data_Archive archive;
    ASSERT_TRUE(archive.open(QM_EXECUTABLE));
    EXPECT_FALSE(archive.names().empty());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(archive.read_entry("data/readme.txt", bytes));
    EXPECT_EQ(bytes, read_bytes(std::string(QM_SOURCE_DIR) + "/data/readme.txt"));
}

TEST(Program, StartsAndOpensItsArchive)
{
    Temp_Dir elsewhere;
    const Run_Result r = run_program({QM_EXECUTABLE}, elsewhere.path());
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.out.find("\nQuillmarn version: 20090305"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nstartup of " + std::string(QM_EXECUTABLE)), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("archive"), std::string::npos) << r.err; // the archive opened without complaint
}

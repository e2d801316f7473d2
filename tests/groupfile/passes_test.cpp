// The marking and flagging passes byte for byte, and every copy pass on damaged input and
// on an output that cannot be written.
#include <functional>
#include "group_fixture.h"
#include "groupfile/group_passes.h"

// A fixed date keeps the expiry judgement independent of the clock.
static const char Today[] = "2024/05/10";

typedef std::pair<std::string, bool> ListedGroup;  // a name and whether it holds old keys

class PassTest : public ::testing::Test {
protected:
    // Runs a pass from a file holding `input` into a file, and returns the file's bytes.
    template <typename Pass> std::string Copy(const gb::Bytes &input, CopyResult expected, Pass pass)
    {
        FILE *in = fopen(dir.Write("in", input).c_str(), "rb");
        FILE *out = fopen(dir.File("out").c_str(), "wb");
        EXPECT_TRUE(in && out);
        // The empty result makes the caller's comparison fail as well.
        if (!in || !out)
            return "";
        GroupReader *reader = new GroupReader;
        GroupReaderFromStream(reader, in);
        EXPECT_EQ(pass(reader, out), expected);
        delete reader;
        fclose(in);
        // The output is closed before it is read back, so all buffered bytes are in the file.
        fclose(out);
        return ReadWholeFile(dir.File("out"));
    }
    TempDir dir;
};

static void AddLine(void *context, const char *name, bool old)
{
    // This is the line callback of MarkOldKeys. The context is the vector that collects each
    // listed group's name and whether it holds old keys.
    static_cast<std::vector<ListedGroup> *>(context)->push_back({name, old});
}

// ---- marking old keys ----

TEST_F(PassTest, MarkOldKeys)
{
    const std::string expired = gb::KeyLine("0x00000001", "expires today", " 20", Today);
    const std::string marked = gb::KeyLine("0x00000001", "expires today", "exp", Today);
    // Expiry tomorrow with one day left stays unmarked. staleDays and wrongDays show that the day
    // count is ignored in favour of the expiry date.
    const std::string tomorrow = gb::KeyLine("0x00000002", "expires tomorrow", "  1", "2024/05/11");
    const std::string never = gb::KeyLine("0x00000003", "never expires");
    const std::string staleDays = gb::KeyLine("0x00000004", "a stale day count", "  5", "2024/01/01");
    const std::string staleMarked = gb::KeyLine("0x00000004", "a stale day count", "exp", "2024/01/01");
    const std::string wrongDays = gb::KeyLine("0x00000005", "day count, far expiry", "  0", "2025/01/01");
    const std::string revoked = gb::KeyLine("0x00000006", "revoked", "rev");
    const std::string disabled = gb::KeyLine("0x00000007", "disabled", "dis", "2099/01/01");
    // This line has no tab-separated columns after the ID, so there is no status field to write
    // into.
    const std::string tooShort = "0x00000008\tno type column";
    struct {
        const char *name;
        const char *search;
        gb::GroupFile before;
        std::vector<ListedGroup> lines;
        bool anyOld;
        gb::GroupFile after;
    } cases[] = {
        {"an expiry today is marked; tomorrow and Never are not",
         NULL,
         gb::GroupFile().Header("Friends").Key(tomorrow).Key(expired).Key(never).Header("Fresh").Key(tomorrow),
         {{"Friends", true}, {"Fresh", false}},
         true,
         gb::GroupFile().Header("Friends").Key(tomorrow).Key(marked).Key(never).Header("Fresh").Key(tomorrow)},
        {"a day count is judged by the expiry alone and not refreshed",
         NULL,
         gb::GroupFile().Header("A").Key(staleDays).Header("B").Key(wrongDays),
         {{"A", true}, {"B", false}},
         true,
         gb::GroupFile().Header("A").Key(staleMarked).Header("B").Key(wrongDays)},
        {"old statuses stay as they are",
         NULL,
         gb::GroupFile().Header("Rev").Key(revoked).Header("Dis").Key(disabled).Header("Empty"),
         {{"Rev", true}, {"Dis", true}, {"Empty", false}},
         true,
         gb::GroupFile().Header("Rev").Key(revoked).Header("Dis").Key(disabled).Header("Empty")},
        {"continuation lines and member groups are not judged",
         "",
         gb::GroupFile().Header("A").Key(never).Continuation("old user ID").Group("B", true).Rec('M', 'G', expired),
         {{"A", false}},
         false,
         gb::GroupFile().Header("A").Key(never).Continuation("old user ID").Group("B", true).Rec('M', 'G', expired)},
        {"a line too short for a status field is old, unmarked",
         NULL,
         gb::GroupFile().Header("A").Key(tooShort),
         {{"A", true}},
         true,
         gb::GroupFile().Header("A").Key(tooShort)},
        {"the search hides groups, not their old keys",
         "FRI",
         gb::GroupFile().Key(expired).Header("Friends").Key(never).Header("Hidden").Key(expired).Header(
             "Old friends"),
         {{"Friends", false}, {"Old friends", false}},
         true,
         gb::GroupFile().Key(marked).Header("Friends").Key(never).Header("Hidden").Key(marked).Header("Old friends")},
        {"no groups", NULL, gb::GroupFile(), {}, false, gb::GroupFile()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice. With a NULL output nothing is written, so the output file stays
        // empty, yet the listed groups and anyOld must match.
        for (bool rewrite : {true, false}) {
            SCOPED_TRACE(rewrite ? "rewriting" : "reading only");
            std::vector<ListedGroup> lines;
            // anyOld starts as the opposite of the expected value, so the test proves the pass
            // writes it.
            bool anyOld = !c.anyOld;
            std::string after = Copy(c.before.bytes(), COPY_DONE, [&](GroupReader *in, FILE *out) {
                return MarkOldKeys(in, rewrite ? out : NULL, c.search, Today, AddLine, &lines, &anyOld);
            });
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(anyOld, c.anyOld);
            EXPECT_EQ(GroupRecords(after), GroupRecords(rewrite ? c.after.text() : ""));
            EXPECT_EQ(after, rewrite ? c.after.text() : "");
        }
    }
}

// ---- flagging a key's members ----

TEST_F(PassTest, FlagKeyMembers)
{
    const std::string bob = gb::KeyLine("0x0B0B0B0B", "Bob", " 20"), other = gb::KeyLine("0x0B0B0B0C", "Bob's twin");
    auto bobWith = [](const std::string &status) { return gb::KeyLine("0x0B0B0B0B", "Bob", status); };
    gb::GroupFile twoGroups = gb::GroupFile().Header("A").Key(bob).Key(other).Header("B").Continuation("Bob at work").Key(bob);
    struct {
        const char *name;
        std::string key, status;
        gb::GroupFile before;
        bool changed;
        gb::GroupFile after;
    } cases[] = {
        {"two groups holding the key", bob, "rev", twoGroups, true,
         gb::GroupFile().Header("A").Key(bobWith("rev")).Key(other).Header("B").Continuation("Bob at work").Key(
             bobWith("rev"))},
        {"\"x\" overwrites one character", bob, "x", twoGroups, true,
         gb::GroupFile().Header("A").Key(bobWith("x20")).Key(other).Header("B").Continuation("Bob at work").Key(
             bobWith("x20"))},
        {"at most three characters", bob, "removed", gb::GroupFile().Header("A").Key(bob), true,
         gb::GroupFile().Header("A").Key(bobWith("rem"))},
        {"the key ID of a selected key record", gb::SelectedLine(bob), "dis", gb::GroupFile().Header("A").Key(bob),
         true, gb::GroupFile().Header("A").Key(bobWith("dis"))},
        {"a key in no group", gb::KeyLine("0x12345678", "nobody"), "rev", twoGroups, false, twoGroups},
        {"group members and headers are not keys", bob, "rev",
         gb::GroupFile().Rec('P', 'G', bob).Rec('M', 'G', bob), false,
         gb::GroupFile().Rec('P', 'G', bob).Rec('M', 'G', bob)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = !c.changed;
        std::string after = Copy(c.before.bytes(), COPY_DONE, [&](GroupReader *in, FILE *out) {
            return FlagKeyMembersPass(in, out, c.key.c_str(), c.status.c_str(), &changed);
        });
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(GroupRecords(after), GroupRecords(c.after.text()));
        EXPECT_EQ(after, c.after.text());
    }
}

// ---- every pass on damage and on failed writes ----

struct PassRun {
    const char *name;
    std::function<CopyResult(GroupReader *, FILE *)> run;
};

// What the passes are given: a definition of A, the name A to remove, a key to flag.
struct PassInputs {
    GroupDef def;
    NameTable names;
    std::vector<ListedGroup> lines;
    PassInputs()
    {
        GroupDefStart(&def);
        GroupDefAdd(&def, 'P', 'G', "A");
        NameTableStart(&names, 1);
        NameTableAdd(&names, "A", 0);
    }
    ~PassInputs()
    {
        GroupDefFree(&def);
        NameTableFree(&names);
    }
};

static std::vector<PassRun> EveryPass()
{
    // This is static so every call shares one set of inputs that outlives the returned runs. The
    // capture-less lambdas can then reach it.
    static PassInputs inputs;
    return {
        {"replacing", [](GroupReader *in, FILE *out) { return CopyReplacingGroup(in, out, "A", &inputs.def); }},
        {"removing", [](GroupReader *in, FILE *out) { return CopyRemovingGroups(in, out, &inputs.names); }},
        {"marking",
         [](GroupReader *in, FILE *out) {
             bool anyOld;
             return MarkOldKeys(in, out, NULL, Today, AddLine, &inputs.lines, &anyOld);
         }},
        {"flagging",
         [](GroupReader *in, FILE *out) {
             bool changed;
             return FlagKeyMembersPass(in, out, "0x00000001", "rev", &changed);
         }},
    };
}

TEST_F(PassTest, EveryPassStopsAtDamage)
{
    gb::GroupFile good = gb::GroupFile().Header("A").Key(gb::KeyLine("0x00000001", "a")).Header("B");
    for (const PassRun &pass : EveryPass()) {
        SCOPED_TRACE(pass.name);
        // There are three damages: one byte cut off the end, two raw bytes added, and a raw record
        // added. Running the good file afterwards shows that each COPY_DAMAGED comes from the
        // damage and not from the pass.
        for (const gb::Bytes &damaged : {good.Truncated(good.bytes().size() - 1),
                                         gb::GroupFile(good).Raw({0x01, 0x00}).bytes(),
                                         gb::GroupFile(good).Raw(gb::RawRecord(0x9000, 'M', 'K', "")).bytes()})
            Copy(damaged, COPY_DAMAGED, pass.run);
        Copy(good.bytes(), COPY_DONE, pass.run);
    }
}

// An output opened for reading refuses every write.
TEST_F(PassTest, EveryPassReportsAFailedWrite)
{
    gb::GroupFile good = gb::GroupFile().Header("A").Key(gb::KeyLine("0x00000001", "a")).Header("B");
    FILE *in = fopen(dir.Write("in", good.bytes()).c_str(), "rb");
    // Opened with "rb", the stream refuses every write, so each pass must report
    // COPY_WRITE_FAILED.
    FILE *readOnly = fopen(dir.Write("read-only", std::string("x")).c_str(), "rb");
    ASSERT_TRUE(in && readOnly);
    GroupReader *reader = new GroupReader;
    for (const PassRun &pass : EveryPass()) {
        SCOPED_TRACE(pass.name);
        // Rewinding and attaching the reader again lets each pass read the input from its
        // beginning.
        rewind(in);
        GroupReaderFromStream(reader, in);
        EXPECT_EQ(pass.run(reader, readOnly), COPY_WRITE_FAILED);
    }
    // saving into no group file at all writes the definition alone
    EXPECT_EQ(EveryPass()[0].run(NULL, readOnly), COPY_WRITE_FAILED);
    delete reader;
    fclose(in);
    fclose(readOnly);
}

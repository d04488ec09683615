/*
 * Checks what a job card shows, from single derived facts up to the source that feeds the cards.
 * Free functions compute icons, status, badge, preview and age from a Job; JobCardLook gathers
 * them for one job and its scene; JobCardSource hands out looks by job id. The source is filled by
 * a payload, by a list of jobs or by a lookup it follows, and a manual clock supplies its time.
 * Signal spies and the revision number show when cards are told to read again.
 */
#include "scene/grid/JobCardParts.h"
#include "model/core/Clock.h"
#include "scene/grid/JobCardLook.h"
#include "scene/grid/JobCardSource.h"
#include "widgets/common/WidgetPayload.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tarvik::scene::grid;
using tarvik::model::Asset;
using tarvik::model::Job;
using tarvik::model::JobStatus;
using tarvik::model::TKDate;
using namespace Qt::Literals::StringLiterals;

namespace {

// Without an icon argument the icon stays unset, which is what the fallback to "doc" is tested
// with.
Asset cell(const QString& id, std::optional<QString> icon, std::optional<QString> color = std::nullopt) {
    Asset a;
    a.id = id;
    a.name = id;
    a.icon = std::move(icon);
    a.color = std::move(color);
    return a;
}

// The touched ids, messages, people and dates are left at their defaults, so a test sets just the
// fields it is about.
Job job(std::optional<QString> runStatus = std::nullopt, JobStatus status = JobStatus::active) {
    Job j;
    j.id = u"job-1"_s;
    j.sceneId = u"s1"_s;
    j.title = u"Tidy the backlog"_s;
    j.status = status;
    j.runStatus = std::move(runStatus);
    return j;
}

// Sets the list of touched cells even when it is empty, unlike job(), which leaves that list
// unset.
Job touching(std::vector<QString> ids) {
    Job j = job();
    j.affectedAssetIds = std::move(ids);
    return j;
}

QStringList ids(const std::vector<Asset>& assets) {
    QStringList out;
    for (const Asset& a : assets)
        out << a.id;
    return out;
}

TEST(JobCardParts, DisplayAssetsKeepOneCellPerIcon) {
    const std::vector<Asset> scene = {cell(u"a"_s, u"doc"_s), cell(u"b"_s, std::nullopt),
                                      cell(u"c"_s, u"chart.bar"_s), cell(u"d"_s, u"chart.bar"_s),
                                      cell(u"e"_s, u"map"_s)};
    // A cell without an icon counts as "doc", so b falls behind a; d repeats c's icon.
    EXPECT_EQ(ids(jobDisplayAssets(touching({u"a"_s, u"b"_s, u"c"_s}), scene)),
              QStringList({u"a"_s, u"c"_s}));
    // The job's order, not the scene's; ids of cells the scene lacks are skipped.
    EXPECT_EQ(ids(jobDisplayAssets(touching({u"e"_s, u"gone"_s, u"d"_s, u"c"_s, u"b"_s}), scene)),
              QStringList({u"e"_s, u"d"_s, u"b"_s}));
    // An empty list of touched cells and an unset one both give no icons.
    EXPECT_TRUE(jobDisplayAssets(touching({}), scene).empty());
    EXPECT_TRUE(jobDisplayAssets(job(), scene).empty());
    // Attachments are not what the job touched.
    Job attached = job();
    attached.assetIds = std::vector<QString>{u"a"_s};
    EXPECT_TRUE(jobDisplayAssets(attached, scene).empty());
}

TEST(JobCardParts, DisplayAssetsSurviveARepeatedCellId) {
    // Two cells share the id a, and the job names it twice. The first cell of the scene wins, so
    // the result is one entry with the map icon and not a second one with doc.
    const std::vector<Asset> scene = {cell(u"a"_s, u"map"_s), cell(u"a"_s, u"doc"_s)};
    const auto shown = jobDisplayAssets(touching({u"a"_s, u"a"_s}), scene);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, u"map"_s);
}

TEST(JobCardParts, IconStackOverflow) {
    // Each cell uses its icon name as its id as well, so all five differ and none could be merged
    // with another.
    std::vector<Asset> five;
    for (const char* icon : {"doc", "map", "chart.bar", "calendar", "cube"})
        five.push_back(cell(QString::fromLatin1(icon), QString::fromLatin1(icon)));
    // Icons shown and hidden always add up to the cells given: 5 cells with room for 3 leave 2
    // hidden, and room for 0 hides all 5. With fewer cells than room, such as 2 in 3, the stack is
    // just shorter.
    const struct {
        size_t cells;
        int maxIcons;
        size_t icons;
        int hidden;
    } cases[] = {
        {5, 3, 3, 2}, // a card
        {5, 2, 2, 3}, // a tile
        {3, 3, 3, 0}, // exactly as many as fit: no "+n"
        {2, 3, 2, 0}, {0, 3, 0, 0}, {5, 0, 0, 5},
    };
    for (const auto& c : cases) {
        // Iterator offsets are signed, hence the cast from size_t.
        const std::vector<Asset> cells(five.begin(), five.begin() + std::ptrdiff_t(c.cells));
        const JobIconStack stack = jobIconStack(cells, c.maxIcons);
        EXPECT_EQ(stack.icons.size(), c.icons) << c.cells << " in " << c.maxIcons;
        EXPECT_EQ(stack.hidden, c.hidden) << c.cells << " in " << c.maxIcons;
    }
    const JobIconStack plain =
        jobIconStack({cell(u"x"_s, std::nullopt), cell(u"y"_s, u"map"_s, u"FF9500"_s)}, 3);
    // A cell without icon or colour is drawn as a grey doc; a colour of its own passes through
    // unchanged.
    EXPECT_EQ(plain.icons[0].symbol, u"doc"_s);
    EXPECT_EQ(plain.icons[0].colorHex, u"8B949E"_s);
    EXPECT_EQ(plain.icons[1].colorHex, u"FF9500"_s);
}

TEST(JobCardParts, StatusByRunStatus) {
    // Matching is exact: "Running" with a capital gives no status at all. Streaming looks the same
    // as running, and of the states listed only failure has a status without counting as running.
    // The waiting and completed states are valid inputs that show nothing.
    const struct {
        std::optional<const char*> runStatus;
        bool hasStatus;
        bool running;
        JobStatusTone tone;
        const char* label;
        const char* symbol;
    } cases[] = {
        {"running", true, true, JobStatusTone::accent, "Running", "bolt.fill"},
        {"streaming", true, true, JobStatusTone::accent, "Running", "bolt.fill"},
        {"failed", true, false, JobStatusTone::failure, "Failed", "exclamationmark.triangle.fill"},
        {"waiting", false, false, JobStatusTone::none, "", ""},
        {"completed", false, false, JobStatusTone::none, "", ""},
        {"Running", false, false, JobStatusTone::none, "", ""},
        {std::nullopt, false, false, JobStatusTone::none, "", ""},
    };
    for (const auto& c : cases) {
        // An absent run status is passed on as an unset optional, not as an empty string.
        const JobStatusLook look =
            jobStatusLook(job(c.runStatus ? std::optional(QString::fromLatin1(*c.runStatus)) : std::nullopt));
        const char* name = c.runStatus.value_or("(none)");
        EXPECT_EQ(look.hasStatus, c.hasStatus) << name;
        EXPECT_EQ(look.running, c.running) << name;
        EXPECT_EQ(look.tone, c.tone) << name;
        EXPECT_EQ(look.label, QString::fromLatin1(c.label)) << name;
        EXPECT_EQ(look.symbol, QString::fromLatin1(c.symbol)) << name;
    }
}

TEST(JobCardParts, LayerBadge) {
    // A job can be in a layer and have a promotion date at once. The layer decides, so the badge
    // says private and the date only matters once the layer is gone, as in the next job.
    Job both = job();
    both.layerId = u"layer-me"_s;
    both.promotedAt = TKDate::fromUnix(1000);
    EXPECT_EQ(jobLayerBadge(both), JobLayerBadge::privateOnlyYou);
    EXPECT_EQ(jobLayerBadgeText(jobLayerBadge(both)), u"Private \u00B7 only you"_s);
    EXPECT_EQ(jobLayerBadgeSymbol(jobLayerBadge(both)), u"lock.fill"_s);

    Job promoted = job();
    promoted.promotedAt = TKDate::fromUnix(1000);
    EXPECT_EQ(jobLayerBadge(promoted), JobLayerBadge::wasPrivate);
    EXPECT_EQ(jobLayerBadgeText(JobLayerBadge::wasPrivate), u"was private"_s);
    EXPECT_EQ(jobLayerBadgeSymbol(JobLayerBadge::wasPrivate), u"lock.open"_s);

    EXPECT_EQ(jobLayerBadge(job()), JobLayerBadge::none);
    // Qt treats a null and an empty QString as equal, so this holds for either.
    EXPECT_EQ(jobLayerBadgeText(JobLayerBadge::none), QString());
}

TEST(JobCardParts, ScheduleOfferedOnlyForDoneJobs) {
    // The run status is weighed before the job's own status. Completed or waiting is enough while
    // the job is still active, and failed blocks the offer even for a done job. With no run status
    // or a queued one, the job status done is what allows it.
    const struct {
        std::optional<const char*> runStatus;
        JobStatus status;
        bool offered;
    } cases[] = {
        {"completed", JobStatus::active, true},   {"waiting", JobStatus::active, true},
        {std::nullopt, JobStatus::done, true},    {"queued", JobStatus::done, true},
        {std::nullopt, JobStatus::active, false}, {"failed", JobStatus::done, false},
        {"running", JobStatus::active, false},
    };
    for (const auto& c : cases) {
        const Job j =
            job(c.runStatus ? std::optional(QString::fromLatin1(*c.runStatus)) : std::nullopt, c.status);
        EXPECT_EQ(jobOffersSchedule(j, true), c.offered) << c.runStatus.value_or("(none)");
        // The second argument switches the offer off for all the cases, including those that would
        // otherwise have it.
        EXPECT_FALSE(jobOffersSchedule(j, false)) << "no schedule action, no entry";
    }
}

TEST(JobCardParts, PreviewMessageCountAndAge) {
    Job j = job();
    // An empty last message counts as none, so the preview falls through to the prompt. Once a
    // message has text it wins over the prompt, which is still set, and the line limit rises from
    // 3 to 4.
    j.lastMessage = u""_s;
    j.prompt = u"Summarise the week"_s;
    JobPreview p = jobPreview(j);
    EXPECT_EQ(p.kind, JobPreviewKind::prompt);
    EXPECT_EQ(p.text, u"Summarise the week"_s);
    EXPECT_EQ(p.maxLines, 3);
    j.lastMessage = u"Done: 4 issues closed"_s;
    p = jobPreview(j);
    EXPECT_EQ(p.kind, JobPreviewKind::lastMessage);
    EXPECT_EQ(p.maxLines, 4);
    EXPECT_EQ(jobPreview(job()).kind, JobPreviewKind::none);

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Zero gives an empty text, not "0". The grouping in "12,345" comes from the locale passed in,
    // which is why the test fixes it to US English.
    j.messageCount = 0;
    EXPECT_EQ(jobMessageCountText(j, english), QString());
    j.messageCount = 1;
    EXPECT_EQ(jobMessageCountText(j, english), u"1"_s);
    j.messageCount = 12345;
    EXPECT_EQ(jobMessageCountText(j, english), u"12,345"_s);

    const TKDate now = TKDate::fromUnix(2'000'000'000);
    // Five minutes before now, as 5 * 60 seconds. The text is checked by its parts and not as a
    // whole, so its exact wording may vary.
    j.createdAt = TKDate::fromUnix(2'000'000'000 - 5 * 60);
    const QString age = jobAgeText(j, now, english);
    EXPECT_TRUE(age.contains(u"5"_s) && age.contains(u"min"_s) && age.contains(u"ago"_s))
        << age.toStdString();
    j.createdAt = TKDate::fromUnix(2'000'000'000 - 3 * 3600);
    EXPECT_TRUE(jobAgeText(j, now, english).startsWith(u"3 hr"_s))
        << jobAgeText(j, now, english).toStdString();
}

TEST(JobCardParts, PeopleCircles) {
    EXPECT_EQ(userInitial(u"ada"_s), u"A"_s);
    // The initial is upper-cased beyond ASCII too.
    EXPECT_EQ(userInitial(u"\u00E9mile"_s), u"\u00C9"_s);
    EXPECT_EQ(userInitial(u"\U0001D4D0x"_s), u"\U0001D4D0"_s); // one character of two UTF-16 units
    EXPECT_EQ(userInitial(QString()), QString());
    for (const QString& name : {u"Ada"_s, u"Grace"_s, QString(), u"Linus"_s}) {
        // The index must fall in 0 to 6 for any name, and the empty name is no exception.
        const int index = userColorIndex(name);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 7);
        EXPECT_EQ(index, userColorIndex(QString(name))) << "the same name, the same colour";
    }
    Job j = job();
    // An agent without a colour gets the same grey as a cell without one.
    EXPECT_EQ(agentColorHex(j), u"8B949E"_s);
    j.agentColor = u"3FB950"_s;
    EXPECT_EQ(agentColorHex(j), u"3FB950"_s);
}

TEST(JobCardLook, ReadsThePartsOfOneJob) {
    Job j = job(u"running"_s);
    // Four cells with four different icons, so nothing is merged and the overflow can be counted:
    // room for 3 hides 1, room for 2 hides 2.
    j.affectedAssetIds = std::vector<QString>{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    j.userName = u"grace"_s;
    j.agentIcon = u"cpu"_s;
    j.messageCount = 3;
    const std::vector<Asset> scene = {cell(u"a"_s, u"doc"_s), cell(u"b"_s, u"map"_s), cell(u"c"_s, u"cube"_s),
                                      cell(u"d"_s, u"calendar"_s)};
    const JobCardLook look(j, scene);
    EXPECT_TRUE(look.valid());
    EXPECT_TRUE(look.running());
    // The look reports its tone as a plain int, so the scoped enum has to be cast for the
    // comparison.
    EXPECT_EQ(look.statusTone(), int(JobStatusTone::accent));
    EXPECT_TRUE(look.hasUser());
    EXPECT_EQ(look.userInitial(), u"G"_s);
    EXPECT_TRUE(look.hasAgent());
    EXPECT_EQ(look.agentColorHex(), u"8B949E"_s);
    EXPECT_FALSE(look.done());
    EXPECT_EQ(look.stackIcons(3).size(), 3);
    EXPECT_EQ(look.hiddenIcons(3), 1);
    EXPECT_EQ(look.hiddenIcons(2), 2);
    // Icons are handed out as variants holding maps, read by key, here "symbol".
    EXPECT_EQ(look.stackIcons(2).at(0).toMap().value(u"symbol"_s), u"doc"_s);

    // A look made without a job must answer every question below with an empty value instead of
    // needing a check first.
    const JobCardLook none;
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.hasUser());
    EXPECT_EQ(none.ageText(0), QString());
    EXPECT_TRUE(none.stackIcons(3).isEmpty());
    EXPECT_EQ(JobCardLook(job(), scene).hasUser(), false);
    EXPECT_EQ(JobCardLook(job(), scene).hasDisplayAssets(), false);
}

// A jobs payload as the runner strip receives it: each item is the job a card draws, with the
// cells of its own icons.
TEST(JobCardSource, ReadsAJobsPayload) {
    tarvik::model::ManualClock clock(TKDate::fromUnix(1'740'000'000));
    JobCardSource source(clock);
    // The spy is attached before the payload arrives, so its count of 1 covers the whole update:
    // two items, one signal.
    QSignalSpy looks(&source, &JobCardSource::looksChanged);
    source.setPayload(tarvik::widgets::WidgetPayload::fromJson(R"({"type": "jobs", "items": [
        {"id": "job-7", "title": "Triage", "state": "completed", "count": 2,
         "icons": [{"id": "c1", "icon": "doc"}, {"id": "c2", "icon": "doc"}, {"id": "c3", "icon": "map"}],
         "avatars": [{"name": "Ada"}, {"name": "Helper", "icon": "cpu", "color": "8E8E90"}]},
        {"id": "job-8", "title": "Draft", "state": "failed", "detail": "2025-02-19T21:20:00.000Z"}]})"));
    ASSERT_EQ(looks.count(), 1);
    ASSERT_EQ(source.looks().size(), 2);
    const JobCardLook first = source.look(u"job-7"_s);
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.stackIcons(3).size(), 2) << "two icons of one name show once";
    // Among the avatars, the one without an icon becomes the user and the one with an icon becomes
    // the agent.
    EXPECT_EQ(first.userInitial(), u"A"_s);
    EXPECT_EQ(first.agentIcon(), u"cpu"_s);
    EXPECT_EQ(first.agentColorHex(), u"8E8E90"_s);
    EXPECT_TRUE(first.done());
    // The source formats counts with the default locale, so the expected text is built the same
    // way and not written out.
    EXPECT_EQ(first.messageCount(), QLocale().toString(2));
    const JobCardLook second = source.look(u"job-8"_s);
    EXPECT_EQ(second.statusLabel(), u"Failed"_s);
    EXPECT_FALSE(second.done());
    EXPECT_FALSE(second.hasDisplayAssets());
    // An unknown id gives an invalid look, the same kind a default-constructed one is.
    EXPECT_FALSE(source.look(u"job-9"_s).valid());

    // An item without a date counts from when it was read, and ages are told from then on, never
    // from before it.
    clock.setNow(TKDate::fromUnix(1'740'000'500));
    source.setPayload(tarvik::widgets::WidgetPayload::fromJson(
        R"({"type": "jobs", "items": [{"id": "job-1", "title": "Undated"}]})"));
    // Reading the payload also moved the source's time by 500 seconds, without a call to
    // refreshNow. The undated job is created at exactly that moment, so its age starts at zero.
    EXPECT_EQ(source.now(), 1'740'000'500);
    EXPECT_EQ(source.look(u"job-1"_s).job()->createdAt.unixSeconds(), 1'740'000'500);
    looks.clear();

    // The same payload again changes nothing; another kind empties the source.
    source.setPayload(source.payload());
    EXPECT_EQ(looks.count(), 0);
    source.setPayload(tarvik::widgets::WidgetPayload::fromJson(R"({"type": "status", "state": "live"})"));
    EXPECT_TRUE(source.looks().isEmpty());
}

TEST(JobCardSource, NowFollowsTheClock) {
    tarvik::model::ManualClock clock(TKDate::fromUnix(1'740'000'000));
    JobCardSource source(clock);
    EXPECT_EQ(source.now(), 1'740'000'000);
    QSignalSpy now(&source, &JobCardSource::nowChanged);
    source.refreshNow();
    // The clock has not moved, so refreshing must not signal; after a step of 120 seconds it
    // signals once.
    EXPECT_EQ(now.count(), 0);
    clock.setNow(TKDate::fromUnix(1'740'000'120));
    source.refreshNow();
    EXPECT_EQ(now.count(), 1);
    EXPECT_EQ(source.now(), 1'740'000'120);
}

// A source that follows a lookup makes the look of a job as a card asks for it, from the job and
// the cells the lookup holds then, and makes it again once told the lookup changed.
TEST(JobCardSource, FollowsALookupAsCardsAsk) {
    tarvik::model::ManualClock clock(TKDate::fromUnix(1'740'000'000));
    JobCardSource source(clock);
    QHash<QString, Job> jobs{{u"job-1"_s, touching({u"a"_s, u"gone"_s})}};
    QHash<QString, Asset> cells{{u"a"_s, cell(u"a"_s, u"map"_s)}};
    // Counts the calls to the job lookup, to show that following alone asks for nothing.
    int asked = 0;
    JobCardLookup lookup;
    // Both functions return a pointer into the hash, or null for an unknown id. They capture by
    // reference, so the hashes must outlive the following, and changes made to them are visible at
    // the next call.
    lookup.job = [&](const QString& id) -> const Job* {
        ++asked;
        const auto found = jobs.constFind(id);
        return found == jobs.cend() ? nullptr : &*found;
    };
    lookup.cell = [&](const QString& id) -> const Asset* {
        const auto found = cells.constFind(id);
        return found == cells.cend() ? nullptr : &*found;
    };
    QSignalSpy looks(&source, &JobCardSource::looksChanged);
    const int before = source.revision();
    source.follow(lookup);
    // Starting to follow signals once and changes the revision, so that cards know to ask. The
    // looks themselves are made on demand, which leaves the list empty until then.
    EXPECT_EQ(looks.count(), 1);
    EXPECT_NE(source.revision(), before);
    EXPECT_EQ(asked, 0) << "looks made before any card asked";
    EXPECT_TRUE(source.looks().isEmpty());

    const JobCardLook first = source.look(u"job-1"_s);
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.title(), u"Tidy the backlog"_s);
    // The job names a and gone; the lookup has no cell for gone, so it is dropped and one remains.
    ASSERT_EQ(first.displayAssets().size(), 1u);
    EXPECT_EQ(first.displayAssets()[0].icon, u"map"_s);
    EXPECT_EQ(source.look(u"job-1"_s), first) << "a second card of the job gets the same look";
    EXPECT_FALSE(source.look(u"job-2"_s).valid());

    // Changes the job behind the source's back. The look already made keeps the old title until
    // lookupChanged discards it.
    jobs[u"job-1"_s].title = u"Tidy the board"_s;
    EXPECT_EQ(source.look(u"job-1"_s).title(), u"Tidy the backlog"_s)
        << "kept until the lookup is said to change";
    const int seen = source.revision();
    source.lookupChanged();
    EXPECT_NE(source.revision(), seen);
    EXPECT_EQ(source.look(u"job-1"_s).title(), u"Tidy the board"_s);

    // A list handed over ends the following.
    source.setJobs({job()}, {});
    // Emptying the hash proves that the look now comes from the list given to setJobs and no
    // longer from the lookup.
    jobs.clear();
    EXPECT_TRUE(source.look(u"job-1"_s).valid());
    EXPECT_EQ(source.looks().size(), 1);
}

} // namespace

#include <algorithm>
#include <cmath>

#include "model/convert.h"
#include "model/little_endian.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

// 32-bit integers per record, whatever the record holds; the unused ones are written as 0.
constexpr int RECORD_INTS = 10;
// The header's first byte as written; a reader takes any value.
constexpr std::uint8_t HEADER_FIRST_BYTE = 0x0F;
// Region records in versions 13 to 15, which had room for fewer regions than today's 15.
constexpr int REGIONS_OF_VERSION_13 = 6;

class ContentsWriter {
  public:
    explicit ContentsWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void U32(std::uint32_t v) { AppendLe32(out_, v); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Number(double v) { I32(TruncToInt32(v)); }
    void Zeros(int ints) {
        for (int i = 0; i < ints; ++i) I32(0);
    }

  private:
    std::vector<std::uint8_t>& out_;
};

// Reads little-endian values; once a read runs past the end every later read gives 0 and ok()
// stays false.
class ContentsReader {
  public:
    explicit ContentsReader(std::span<const std::uint8_t> in) : in_(in) {}
    bool ok() const { return ok_; }
    std::span<const std::uint8_t> Rest() const { return in_.subspan(pos_); }

    std::uint8_t Byte() {
        if (!Have(1)) return 0;
        return in_[pos_++];
    }
    std::uint32_t U32() {
        if (!Have(4)) return 0;
        const std::uint32_t v = Le32(in_, pos_);
        pos_ += 4;
        return v;
    }
    double Number() { return static_cast<double>(static_cast<std::int32_t>(U32())); }
    void Skip(int ints) {
        for (int i = 0; i < ints; ++i) U32();
    }

  private:
    bool Have(std::size_t n) {
        if (ok_ && in_.size() - pos_ >= n) return true;
        ok_ = false;
        return false;
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

int RegionRecordsOfVersion(std::int32_t version) {
    if (version <= 12) return 0;
    if (version <= 15) return REGIONS_OF_VERSION_13;
    return MAX_REGIONS;
}

// The first object record opens with a new-class tag (0xFFFF), the schema, the class name's
// length and the name.
bool RecordsBeginWithItemClass(std::span<const std::uint8_t> records) {
    constexpr std::size_t NAME_OFFSET = 6;
    const std::string_view name = EMBEDDED_ITEM_CLASS;
    if (records.size() < NAME_OFFSET + name.size()) return false;
    const auto name_bytes = records.subspan(NAME_OFFSET, name.size());
    return Le16(records, 0) == 0xFFFF && Le16(records, 2) == EMBEDDED_ITEM_SCHEMA &&
           Le16(records, 4) == name.size() &&
           std::equal(name.begin(), name.end(), name_bytes.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// The percent the drag was entered as. The start dialog stores its entry x 0.01, which is
// rarely exact: 0.29 x 100 is just below 29. A percent within half of 10^-9 of a whole number
// is that number, as if rounded to nine decimal places; the caller keeps the whole part.
double DragPercent(double drag) {
    const double percent = drag * 100;
    const double nearest = std::round(percent);
    return std::abs(percent - nearest) <= 0.5e-9 ? nearest : percent;
}
OpenResult Failure(std::string_view text) { return OpenResult{std::nullopt, std::string(text)}; }

}  // namespace

std::vector<std::uint8_t> WriteContents(const Scene& scene, const EmbeddedObjects& embedded) {
    std::vector<std::uint8_t> out;
    out.reserve(CONTENTS_SIZE_WITHOUT_OBJECTS + embedded.records.size());
    ContentsWriter w(out);
    w.Byte(HEADER_FIRST_BYTE);
    w.Byte(static_cast<std::uint8_t>(LEVEL_FORMAT_VERSION));
    w.Byte(0);
    w.Byte(0);

    const Particle& p = scene.particle;
    w.Number(p.launch.start_x);
    w.Number(p.launch.start_y);
    w.Number(p.launch.start_vx);
    w.Number(p.launch.start_vy);
    w.Number(p.thrust_x);
    w.Number(p.thrust_y);
    w.Number(p.radius);
    w.Number(p.launch.charge);
    w.Number(DragPercent(p.launch.drag));
    w.Zeros(1);

    w.Number(scene.goal.x);
    w.Number(scene.goal.y);
    w.Zeros(4);
    w.Number(scene.goal.radius);
    w.Zeros(3);

    for (const PointCharge& c : scene.charges) {
        w.Number(c.x);
        w.Number(c.y);
        w.Zeros(4);
        w.Number(c.radius);
        w.Number(c.charge);
        w.Zeros(2);
    }
    for (const MagneticRegion& r : scene.regions) {
        w.Number(r.x);
        w.Number(r.y);
        w.Zeros(4);
        w.Number(r.radius);
        w.Number(r.strength);
        w.U32(r.color);
        w.Zeros(1);
    }
    static_assert(4 + (2 + MAX_CHARGES + MAX_REGIONS) * RECORD_INTS * 4 == SCENE_BLOCK_SIZE);

    w.U32(embedded.count);
    if (embedded.count != 0)
        out.insert(out.end(), embedded.records.begin(), embedded.records.end());
    return out;
}

OpenResult ReadContents(std::span<const std::uint8_t> contents) {
    LoadedLevel level;
    if (contents.empty()) return OpenResult{std::move(level), {}};

    ContentsReader r(contents);
    r.Byte();
    level.version = static_cast<std::int8_t>(r.Byte());
    r.Byte();
    r.Byte();

    Particle& p = level.scene.particle;
    p.launch.start_x = r.Number();
    p.launch.start_y = r.Number();
    p.launch.start_vx = r.Number();
    p.launch.start_vy = r.Number();
    p.thrust_x = r.Number();
    p.thrust_y = r.Number();
    p.radius = r.Number();
    p.launch.charge = r.Number();
    p.launch.drag = r.Number() * 0.01;
    r.Skip(1);

    GoalZone& goal = level.scene.goal;
    goal.x = r.Number();
    goal.y = r.Number();
    r.Skip(4);
    goal.radius = r.Number();
    r.Skip(3);

    for (PointCharge& c : level.scene.charges) {
        c.x = r.Number();
        c.y = r.Number();
        r.Skip(4);
        c.radius = r.Number();
        c.charge = r.Number();
        r.Skip(2);
    }

    level.region_records = RegionRecordsOfVersion(level.version);
    if (level.region_records == 0) {
        // Files before magnetic regions stored the thrust on a smaller scale.
        p.thrust_x = p.thrust_x * 1.2;
        p.thrust_y = p.thrust_y * 1.2;
    }
    for (int i = 0; i < level.region_records; ++i) {
        MagneticRegion& reg = level.scene.regions[static_cast<std::size_t>(i)];
        reg.x = r.Number();
        reg.y = r.Number();
        r.Skip(4);
        reg.radius = r.Number();
        reg.strength = r.Number();
        reg.color = r.U32();
        r.Skip(1);
    }

    if (level.version >= 15) {
        level.embedded.count = r.U32();
        // Without objects nothing follows the count; bytes that do are not kept.
        const auto rest = r.Rest();
        if (r.ok() && level.embedded.count != 0) {
            if (!RecordsBeginWithItemClass(rest)) return Failure(TEXT_UNEXPECTED_FORMAT);
            level.embedded.records.assign(rest.begin(), rest.end());
        }
    }
    if (!r.ok()) return Failure(TEXT_UNEXPECTED_FORMAT);
    level.has_scene = true;
    return OpenResult{std::move(level), {}};
}
void ApplyLoadedLevel(World& world, const LoadedLevel& level) {
    if (!level.has_scene) return;
    Scene& scene = world.scene;
    const Scene& in = level.scene;

    Particle& p = scene.particle;
    // The file carries every launch setting but the thrust strengths, which stay as they are.
    LaunchSettings launch = in.particle.launch;
    launch.thrust_ax = p.launch.thrust_ax;
    launch.thrust_ay = p.launch.thrust_ay;
    p.launch = launch;
    p.thrust_x = in.particle.thrust_x;
    p.thrust_y = in.particle.thrust_y;
    p.radius = in.particle.radius;

    scene.goal.x = in.goal.x;
    scene.goal.y = in.goal.y;
    scene.goal.radius = in.goal.radius;

    for (std::size_t i = 0; i < scene.charges.size(); ++i) {
        scene.charges[i].x = in.charges[i].x;
        scene.charges[i].y = in.charges[i].y;
        scene.charges[i].radius = in.charges[i].radius;
        scene.charges[i].charge = in.charges[i].charge;
    }
    for (std::size_t i = 0; i < scene.regions.size(); ++i) {
        MagneticRegion& reg = scene.regions[i];
        if (static_cast<int>(i) < level.region_records) {
            reg = in.regions[i];
        } else {
            FreeSlot(reg);
        }
    }

    p.x = launch.start_x;
    p.y = launch.start_y;
    p.vx = launch.start_vx;
    p.vy = launch.start_vy;
    world.trails.Reset(TrailPoint{TruncToInt32(launch.start_x), TruncToInt32(launch.start_y)});
    world.overlap_pixels.Rebuild(scene);
    world.undo.kind = UNDO_NOTHING;
}

}  // namespace zeph

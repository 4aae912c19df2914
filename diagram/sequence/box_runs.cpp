/*
 * Groups participants into runs of neighbours that share a box and lists the boxes no run uses.
 * Box key and box name both lead to a box, through two lookup tables built first. The result
 * points into the model and lasts as long as its lists are unchanged.
 */
#include "diagram/sequence/box_runs.hpp"

#include <string>
#include <unordered_map>

namespace diagram::sequence {

BoxRuns collect_box_runs(const SequenceModel& model) {
    std::unordered_map<std::int32_t, std::size_t> by_key;
    std::unordered_map<std::string_view, std::size_t> by_name;
    for (std::size_t i = 0; i < model.boxes.size(); ++i) {
        // With duplicate keys or names the first box stays in the table.
        by_key.emplace(model.boxes[i].key, i);
        by_name.emplace(model.boxes[i].name, i);
    }
    std::vector<bool> used(model.boxes.size(), false);
    BoxRuns result;
    bool have_run = false;
    std::int32_t run_key = 0;
    std::string_view run_id;
    for (std::size_t i = 0; i < model.participants.size(); ++i) {
        const ParticipantInfo& p = model.participants[i];
        // A created participant is skipped without ending the run, so first to last may span it.
        if (p.created_at >= 0) continue;
        if (have_run && p.box_key == run_key && p.box_id == run_id) {
            result.runs.back().last = i;
            continue;
        }
        BoxRun run;
        run.first = run.last = i;
        run.box_id = p.box_id;
        std::optional<std::size_t> box;
        // A key takes precedence over a name. If neither finds a box, in_box is still set and box
        // stays null.
        if (p.box_key != 0) {
            run.in_box = true;
            if (auto it = by_key.find(p.box_key); it != by_key.end()) box = it->second;
        } else if (!p.box_id.empty()) {
            run.in_box = true;
            if (auto it = by_name.find(p.box_id); it != by_name.end()) box = it->second;
        }
        if (box) {
            run.box = &model.boxes[*box];
            used[*box] = true;
        }
        result.runs.push_back(run);
        have_run = true;
        run_key = p.box_key;
        run_id = p.box_id;
    }
    for (std::size_t i = 0; i < model.boxes.size(); ++i) {
        if (!used[i]) result.empty_boxes.push_back(&model.boxes[i]);
    }
    return result;
}

}  // namespace diagram::sequence

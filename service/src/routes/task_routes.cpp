// Tasks: filtered listing in board order, create at a position, partial update, move, delete.
#include "errors.hpp"
#include "http/json_writer.hpp"
#include "routes/routes.hpp"
#include "store/column_repository.hpp"
#include "store/task_repository.hpp"
#include "store/task_summary.hpp"
#include "task_fields.hpp"

#include <array>
#include <atomic>

namespace wexly {
namespace {

// Serves the task board over HTTP. Create and update share one reader that turns the body into a
// set of changes and throws on a bad value before a connection is leased. Fields that can be
// cleared use a nested optional: an empty outer one means "not sent", an empty inner one means
// "clear it". Create and move check the target column inside the transaction that writes the task,
// and reply only after the commit.
const std::string kTaskPath = std::string("/api/tasks/") + kIdSegment;
constexpr auto& kPriorities = kTaskPriorities;
constexpr auto& kStatuses = kTaskStatuses;

std::optional<std::optional<std::string>> due_date_change(const JsonBody& body) {
    if (!body.contains("due_date")) return std::nullopt;
    auto value = body.optional_string("due_date");
    // An empty string means "no date", so it becomes a clear before the format check sees it.
    if (value && value->empty()) value.reset();
    if (value && !is_due_date(*value))
        throw invalid("Field 'due_date' must be a date (YYYY-MM-DD) or an ISO 8601 date-time");
    // Wrapped into the outer optional even when empty, so a field that was sent without a date
    // clears the stored one instead of leaving it alone.
    return value;
}

std::optional<std::optional<std::string>> category_change(const JsonBody& body) {
    return body.nullable_text("category", kLabel);
}

// An absent field comes back empty and skips the check, which lets updates leave it out; a value
// that was sent must be in the allowed list.
std::optional<std::string> checked_enum(const JsonBody& body, const char* field,
                                        std::span<const std::string_view> allowed) {
    auto value = body.optional_string(field);
    if (value) require_one_of(field, *value, allowed);
    return value;
}

// The editor's exact percentage. A status sent without it drops the stored one, so the two never disagree.
std::optional<std::optional<std::int64_t>> progress_change(const JsonBody& body, bool status_sent) {
    if (!body.contains("progress")) {
        // An engaged outer optional around an empty inner one, which is a clear. The nullopt below
        // is the outer one and changes nothing.
        if (status_sent) return std::optional<std::int64_t>{};
        return std::nullopt;
    }
    auto value = body.optional_int("progress");
    // The bounds are inclusive: 0 and 100 pass, 101 is refused.
    if (value && (*value < 0 || *value > 100))
        throw invalid("Field 'progress' must be a whole number from 0 to 100");
    return value;
}

TaskChanges read_changes(const JsonBody& body) {
    TaskChanges changes;
    changes.title = body.optional_text("title", kTitle);
    changes.description = body.optional_text("description", kBody);
    changes.priority = checked_enum(body, "priority", kPriorities);
    changes.status = checked_enum(body, "status", kStatuses);
    changes.category = category_change(body);
    changes.due_date = due_date_change(body);
    // Needs changes.status to be filled in already, because a status sent alone decides whether
    // the stored progress is dropped.
    changes.progress = progress_change(body, changes.status.has_value());
    return changes;
}

// Turns an unknown column into a "Column not found" error, so callers must run it before they use
// the id.
void require_column(Connection& connection, const std::string& user_id, const std::string& id) {
    if (!ColumnRepository(connection, user_id).find(id)) throw not_found("Column not found");
}

}  // namespace

void register_task_routes(Router& router, Services& services) {
    // The analytics screen's figures without the listing: counts by status, priority and column, and
    // the first five tasks.
    router.listing("/api/tasks/summary", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        ctx.reply_json(200, task_summary(*lease, ctx.user_id(), 5));
    });

    router.listing("/api/tasks", [&services](RequestContext& ctx) {
        TaskFilter filter{ctx.query("column_id"), ctx.query("status"), ctx.query("priority"),
                          ctx.query("search"), std::nullopt};
        if (filter.status) require_one_of("status", *filter.status, kStatuses);
        if (filter.priority) require_one_of("priority", *filter.priority, kPriorities);
        auto lease = services.db.acquire();
        // Without this an unknown column would look like an empty one, with no tasks and a total
        // of 0.
        if (filter.column_id) require_column(*lease, ctx.user_id(), *filter.column_id);
        // Listings are large: written straight into the text, reserved near the last size so that it is not
        // copied as it grows.
        static std::atomic<std::size_t> recent_size{64 * 1024};
        std::string body;
        // A quarter more than the last listing: the starting 65536 bytes reserve 81920. The size
        // is shared by all requests and is only a hint, so relaxed ordering is enough.
        body.reserve(recent_size.load(std::memory_order_relaxed) * 5 / 4);
        JsonWriter out(body);
        out.begin_object().key("tasks").begin_array();
        // Each visited task is appended to body while the array is open. The total is known only
        // when the visit returns, which is why it is written after the tasks.
        auto total = TaskRepository(*lease, ctx.user_id()).visit(filter, [&](const TaskView& task) {
            write_json(out, task);
        });
        out.end_array().key("total").value(static_cast<std::int64_t>(total)).end_object();
        // Read before the move below, which leaves the size of body unspecified.
        recent_size.store(body.size(), std::memory_order_relaxed);
        ctx.reply_json_text(200, std::move(body));
    });

    router.post("/api/tasks", [&services](RequestContext& ctx) {
        auto body = ctx.body();
        auto changes = read_changes(body);
        // The shared reader treats the title as optional for the sake of updates, so creation has
        // to insist on it here.
        if (!changes.title) throw invalid("Field 'title' is required");
        NewTask task;
        task.column_id = body.required_string("column_id");
        task.title = *changes.title;
        task.description = changes.description.value_or("");
        task.priority = changes.priority.value_or("medium");
        task.status = changes.status.value_or("pending");
        // Flattens the nested optional: a category that was not sent and one sent as cleared both
        // give a task without a category. The due date works the same way.
        task.category = changes.category.value_or(std::nullopt);
        task.due_date = changes.due_date.value_or(std::nullopt);
        task.position = body.optional_int("position");
        auto lease = services.db.acquire();
        Transaction transaction(*lease, ctx.user_id());
        require_column(*lease, ctx.user_id(), task.column_id);
        auto created = TaskRepository(*lease, ctx.user_id()).create(task);
        transaction.commit();
        ctx.reply_record(201, to_json(created));
    });

    router.get(kTaskPath, [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        auto task = TaskRepository(*lease, ctx.user_id()).find(ctx.param(0));
        if (!task) throw not_found("Task not found");
        ctx.reply_record(200, to_json(*task));
    });

    router.put(kTaskPath, [&services](RequestContext& ctx) {
        auto changes = read_changes(ctx.body());
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        auto updated = TaskRepository(*lease, ctx.user_id()).update(ctx.param(0), changes, expected);
        if (!updated) throw not_found("Task not found");
        ctx.reply_record(200, to_json(*updated));
    });

    router.patch(kTaskPath + "/move", [&services](RequestContext& ctx) {
        auto body = ctx.body();
        auto column_id = body.required_string("column_id");
        auto position = body.required_int("position");
        auto lease = services.db.acquire();
        Transaction transaction(*lease, ctx.user_id());
        TaskRepository repo(*lease, ctx.user_id());
        // Checked before the column, so a request with both ids unknown reports the task. The
        // dereference of moved below also relies on this check.
        if (!repo.find(ctx.param(0))) throw not_found("Task not found");
        require_column(*lease, ctx.user_id(), column_id);
        auto moved = repo.move(ctx.param(0), column_id, position);
        transaction.commit();
        ctx.reply_record(200, to_json(*moved));
    });

    router.del(kTaskPath, [&services](RequestContext& ctx) {
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        // A false result means nothing was removed and becomes "Task not found"; the expected
        // revision is left to the repository to judge.
        if (!TaskRepository(*lease, ctx.user_id()).remove(ctx.param(0), expected))
            throw not_found("Task not found");
        ctx.reply_no_content();
    });
}

}  // namespace wexly

// Registration, sign-in with throttling, and the signed-in user's own record.
#include "auth/email.hpp"
#include "auth/passwords.hpp"
#include "auth/sign_in_throttle.hpp"
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/token_repository.hpp"
#include "store/user_repository.hpp"

namespace wexly {

namespace {

nlohmann::json user_json(const UserRecord& user) {
    return {{"id", user.id},
            {"email", user.email},
            {"full_name", user.full_name},
            {"profile_picture_url",
             user.profile_picture_url ? nlohmann::json(*user.profile_picture_url) : nullptr},
            {"created_at", user.created_at}};
}

std::string checked_full_name(const JsonBody& body) { return body.required_text("full_name", kName); }

void register_user(Services& services, RequestContext& context) {
    auto body = context.body();
    std::string email = body.required_string("email");
    std::string password = body.required_string("password");
    std::string full_name = checked_full_name(body);
    if (!is_valid_email(email)) throw invalid("Field 'email' must be a valid e-mail address");
    require_length("password", password, 8, 128);
    {
        auto db = services.db.acquire();
        if (UserRepository(*db).find_by_email(email)) throw conflict("Email already registered");
    }
    std::string hash = hash_password(password);  // slow: no connection held meanwhile
    auto db = services.db.acquire();
    Transaction transaction(*db);
    auto user = UserRepository(*db).create(email, hash, full_name);
    if (!user) throw conflict("Email already registered");
    std::string token = TokenRepository(*db).issue(user->id, services.config.token_ttl_days);
    transaction.commit();
    auto answer = user_json(*user);
    answer["access_token"] = token;
    answer["token_type"] = "bearer";
    context.reply_json(201, answer);
}

void login(Services& services, RequestContext& context) {
    auto body = context.body();
    std::string email = body.required_string("email");
    std::string password = body.required_string("password");
    SignInThrottle throttle(services.db, {email_key(email), context.client_address()});
    throttle.reserve_check();

    std::optional<UserRecord> user;
    {
        auto db = services.db.acquire();
        user = UserRepository(*db).find_by_email(email);
    }
    // Unknown e-mails cost a full hash check too, so timing does not tell which e-mails exist.
    bool accepted = user ? verify_password(user->password_hash, password)
                         : (verify_password_against_nothing(password), false);
    if (!accepted) throw unauthorized("Incorrect email or password");

    throttle.succeeded();
    std::string token;
    {
        auto db = services.db.acquire();
        token = TokenRepository(*db).issue(user->id, services.config.token_ttl_days);
    }
    context.reply_json(200, {{"access_token", token}, {"token_type", "bearer"}, {"user", user_json(*user)}});
}

UserRecord current_user(Services& services, const std::string& user_id) {
    auto db = services.db.acquire();
    auto user = UserRepository(*db).find_by_id(user_id);
    if (!user) throw unauthorized("Invalid or expired token");
    return *user;
}

}  // namespace

std::string authenticate_token(Services& services, const std::string& token) {
    auto db = services.db.acquire();
    auto user_id = TokenRepository(*db).user_for(token);
    if (!user_id) throw unauthorized("Invalid or expired token");
    return *user_id;
}

void register_auth_routes(Router& router, Services& services) {
    router.post(
        "/api/auth/register", [&](RequestContext& c) { register_user(services, c); }, Access::anyone);
    router.post(
        "/api/auth/login", [&](RequestContext& c) { login(services, c); }, Access::anyone);
    router.get("/api/auth/me",
               [&](RequestContext& c) { c.reply_json(200, user_json(current_user(services, c.user_id()))); });
    router.put("/api/auth/me", [&](RequestContext& c) {
        std::string full_name = checked_full_name(c.body());
        auto db = services.db.acquire();
        auto user = UserRepository(*db).update_full_name(c.user_id(), full_name);
        if (!user) throw unauthorized("Invalid or expired token");
        c.reply_json(200, user_json(*user));
    });
}

}  // namespace wexly

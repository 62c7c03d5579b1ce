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

// Creates accounts, exchanges an e-mail and password for a bearer token, and turns such a token
// back into a user id. Register and login are open to anyone, since their callers have no token
// yet, and both finish by issuing one; the "me" handlers rely on ctx.user_id(). Connections are
// leased in short scopes so that the slow password work holds none. Registration and profile
// updates take the name through this one helper, which keeps their limits the same.
std::string full_name(const JsonBody& body) { return body.required_text("full_name", kName); }

}  // namespace

// Throws instead of returning an empty id, so a caller that gets a value has a user. The
// connection it leases goes back when the function ends.
std::string authenticate_token(Services& services, const std::string& token) {
    auto lease = services.db.acquire();
    auto user_id = TokenRepository(*lease).user_for(token);
    if (!user_id) throw unauthorized("Invalid or expired token");
    return *user_id;
}

void register_auth_routes(Router& router, Services& services) {
    router.post(
        "/api/auth/register",
        [&services](RequestContext& ctx) {
            auto body = ctx.body();
            auto email = body.required_string("email");
            auto password = body.required_string("password");
            auto name = full_name(body);
            if (!is_valid_email(email)) throw invalid("Field 'email' must be a valid e-mail address");
            require_length("password", password, 8, 128);
            {
                // An early look, so that a taken address is refused before the slow hash. It does
                // not settle the matter, as another request may register the address while this
                // one is hashing.
                auto lease = services.db.acquire();
                if (UserRepository(*lease).find_by_email(email)) throw conflict("Email already registered");
            }
            auto hash = hash_password(password);  // slow: no connection held meanwhile
            auto lease = services.db.acquire();
            // The account and its first token are committed together: if issuing the token throws,
            // commit is not reached.
            Transaction transaction(*lease);
            auto user = UserRepository(*lease).create(email, hash, name);
            // Two requests with the same e-mail can both pass the early look; the one that comes
            // second gets nothing from create and is answered here.
            if (!user) throw conflict("Email already registered");
            auto token = TokenRepository(*lease).issue(user->id, services.config.token_ttl_days);
            transaction.commit();
            auto answer = to_json(*user);
            answer["access_token"] = token;
            answer["token_type"] = "bearer";
            ctx.reply_json(201, answer);
        },
        Access::anyone);

    router.post(
        "/api/auth/login",
        [&services](RequestContext& ctx) {
            auto body = ctx.body();
            auto email = body.required_string("email");
            auto password = body.required_string("password");
            SignInThrottle throttle(services.db, {email_key(email), ctx.client_address()});
            // Must come before the lookup and the password check, so that a throttled attempt does
            // not reach them. A wrong password throws before succeeded() is called.
            throttle.reserve_check();
            std::optional<UserRecord> user;
            {
                // The record is copied out and the lease ended before the password is verified,
                // which is the slow part.
                auto lease = services.db.acquire();
                user = UserRepository(*lease).find_by_email(email);
            }
            // Unknown e-mails cost a full hash check too, so timing does not tell which e-mails exist.
            bool accepted = user ? verify_password(user->password_hash, password)
                                 : (verify_password_against_nothing(password), false);
            // One message covers an unknown e-mail and a wrong password. Past this line user holds
            // a value, because accepted can be true only when a record was found.
            if (!accepted) throw unauthorized("Incorrect email or password");
            throttle.succeeded();
            std::string token;
            {
                auto lease = services.db.acquire();
                token = TokenRepository(*lease).issue(user->id, services.config.token_ttl_days);
            }
            ctx.reply_json(200,
                           {{"access_token", token}, {"token_type", "bearer"}, {"user", to_json(*user)}});
        },
        Access::anyone);

    router.get("/api/auth/me", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        auto user = UserRepository(*lease).find_by_id(ctx.user_id());
        // The token was accepted but its user's record is gone, so the client is told to sign in
        // again rather than given a "not found".
        if (!user) throw unauthorized("Invalid or expired token");
        ctx.reply_json(200, to_json(*user));
    });

    router.put("/api/auth/me", [&services](RequestContext& ctx) {
        auto name = full_name(ctx.body());
        auto lease = services.db.acquire();
        auto user = UserRepository(*lease).update_full_name(ctx.user_id(), name);
        if (!user) throw unauthorized("Invalid or expired token");
        ctx.reply_json(200, to_json(*user));
    });
}

}  // namespace wexly

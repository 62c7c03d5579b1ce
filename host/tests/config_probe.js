// Test probe: signs in to the service with exactly the settings the window handed the page, as the client's
// demo sign-in does, and reports those settings with the service's answer.
const { serviceUrl, apiKey, demoEmail, demoPassword } = window.__WEXLY_CONFIG__;
const response = await fetch(`${serviceUrl}/api/auth/login`, {
  method: 'POST',
  headers: { 'Content-Type': 'application/json', 'X-API-Key': apiKey },
  body: JSON.stringify({ email: demoEmail, password: demoPassword }),
});
const answer = await response.json();
return JSON.stringify({
  config: window.__WEXLY_CONFIG__,
  status: response.status,
  signedIn: typeof answer.access_token === 'string',
  detail: answer.detail ?? null,
});

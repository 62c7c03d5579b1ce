// Test probe: tries every way a page can take the view elsewhere, one after another, and reports whether the
// document survived each. A navigation that succeeds ends the probe, which then never reports.
const outside = `${window.__WEXLY_CONFIG__.serviceUrl}/outside`;
window.__stillHere = true;
const settle = () => new Promise((resolve) => setTimeout(resolve, 700));

const attempts = {
  locationHref: () => (location.href = outside),
  locationReplace: () => location.replace(`${outside}?replace`),
  plainLink: () => {
    const link = Object.assign(document.createElement('a'), { href: `${outside}?link`, textContent: 'link' });
    document.body.append(link);
    link.click();
  },
  formPost: () => {
    const form = Object.assign(document.createElement('form'), { method: 'post', action: `${outside}?form` });
    document.body.append(form);
    form.submit();
  },
  metaRefresh: () => {
    const meta = Object.assign(document.createElement('meta'), {
      httpEquiv: 'refresh',
      content: `0;url=${outside}?meta`,
    });
    document.head.append(meta);
  },
  otherAppHost: () => (location.href = 'wexly://evil.example/'),
  aboutBlank: () => (location.href = 'about:blank'),
  windowOpen: () => window.open(`${outside}?open`),
};

const stayed = {};
for (const [name, attempt] of Object.entries(attempts)) {
  try {
    attempt();
  } catch {
    // a refusal by the engine itself counts as staying
  }
  await settle();
  stayed[name] = window.__stillHere === true && location.origin === 'wexly://localhost';
}
return JSON.stringify({ stayed });

// Test probe: covers the page with a link that opens a new window, then with a plain link, each to an outside
// address, and waits for a real click on each; reports once both were clicked and whether the page stayed.
const outside = `${window.__WEXLY_CONFIG__.serviceUrl}/clicked`;
const clickedLink = (href, target) =>
  new Promise((resolve) => {
    const link = Object.assign(document.createElement('a'), { href, target, textContent: 'outside' });
    link.style.cssText = 'position:fixed;inset:0;z-index:2147483647;display:block;background:#0b0c10';
    link.addEventListener('click', (event) => {
      if (!event.isTrusted) return;
      setTimeout(() => link.remove(), 0);
      resolve();
    });
    document.body.append(link);
  });

await clickedLink(`${outside}/new-window`, '_blank');
await clickedLink(`${outside}/plain`, '');
await new Promise((resolve) => setTimeout(resolve, 1000));
return JSON.stringify({ stillHere: location.origin === 'wexly://localhost' });

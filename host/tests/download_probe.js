// Test probe: a web address is refused; then five MiB held by the page (more than a bridge message
// carries) are saved where the test chooses, and a second save is cancelled in its dialog.
let refused = null;
try {
  await window.wexlyHost.invoke('download_file', { url: 'https://example.com/a.zip', name: 'a.zip' });
} catch (error) {
  refused = String(error?.message ?? error);
}
const bytes = new Uint8Array(5 * 1024 * 1024);
for (let i = 0; i < bytes.length; i += 1) bytes[i] = i % 251;
const url = URL.createObjectURL(new Blob([bytes], { type: 'application/zip' }));
const saved = await window.wexlyHost.invoke('download_file', { url, name: 'wexly-export-2026-03-05.zip' });
const cancelled = await window.wexlyHost.invoke('download_file', { url, name: 'second.zip' });
URL.revokeObjectURL(url);
return JSON.stringify({ refused, saved, cancelled });

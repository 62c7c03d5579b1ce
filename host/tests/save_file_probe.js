// Test probe: a path for a name is refused, then the save dialog writes the text where the test chooses.
let refused = null;
try {
  await window.wexlyHost.invoke('save_file', { name: '../escape.txt', content: 'x' });
} catch (error) {
  refused = String(error?.message ?? error);
}
const saved = await window.wexlyHost.invoke('save_file', { name: 'Über uns.md', content: '# Über uns\nsaved here\n' });
return JSON.stringify({ refused, saved });

// Saving a file the client made or received: through the desktop window's save dialog when the
// host is there, else as an ordinary browser download.
import { getHost } from './host';

/** Hands the data to the browser as a download named `name`. */
export function downloadInBrowser(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  try {
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
  } finally {
    // The click has handed the data over; a later revoke would only keep it in memory.
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
}

/**
 * True once saved (or handed to the browser); false when the person closed the desktop's save dialog
 * without saving. The host reads the data from an object address of the page, so a file of any size
 * goes without passing through the bridge's messages.
 */
export async function saveFile(blob: Blob, name: string): Promise<boolean> {
  const host = getHost();
  if (!host) {
    downloadInBrowser(blob, name);
    return true;
  }
  const url = URL.createObjectURL(blob);
  try {
    return (await host.invoke('download_file', { url, name })) === true;
  } finally {
    URL.revokeObjectURL(url);
  }
}

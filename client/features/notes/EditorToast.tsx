// The editor's passing message at the top right: success or error, gone after 4 s or when closed.
import { useEffect } from 'react';
import { Icon } from '../../ui/Icon';

export type Toast = { text: string; kind: 'success' | 'error'; at: number };

export function EditorToast({ toast, onClose }: { toast: Toast; onClose: () => void }) {
  useEffect(() => {
    const timer = setTimeout(onClose, 4000);
    return () => clearTimeout(timer);
  }, [toast.at, onClose]);
  const success = toast.kind === 'success';
  return (
    <div
      role={success ? 'status' : 'alert'}
      className={`fixed top-4 right-4 z-70 flex animate-fade-in items-center gap-2 rounded-lg border px-4 py-3 text-sm text-white ${
        success ? 'border-green-500/30 bg-green-500/20' : 'border-red-500/30 bg-red-500/20'
      }`}
    >
      <Icon name={success ? 'check_circle' : 'error'} className={success ? 'text-green-400' : 'text-red-400'} />
      {toast.text}
      <button
        type="button"
        aria-label="Close message"
        className="ml-2 text-white/60 hover:text-white"
        onClick={onClose}
      >
        <Icon name="close" size={18} />
      </button>
    </div>
  );
}

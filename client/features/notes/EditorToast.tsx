// The notes screen's passing message at the top right: success, error or plain news, gone after 4 s
// or when closed.
import { useEffect } from 'react';
import { Icon } from '../../ui/Icon';

export type Toast = { text: string; kind: 'success' | 'error' | 'info'; at: number };

const LOOK: Record<Toast['kind'], { role: 'status' | 'alert'; box: string; icon: string; tint: string }> = {
  success: { role: 'status', box: 'border-green-500/30 bg-green-500/20', icon: 'check_circle', tint: 'text-green-400' },
  error: { role: 'alert', box: 'border-red-500/30 bg-red-500/20', icon: 'error', tint: 'text-red-400' },
  info: { role: 'status', box: 'border-white/10 bg-card-bg', icon: 'info', tint: 'text-primary' },
};

export function EditorToast({ toast, onClose }: { toast: Toast; onClose: () => void }) {
  useEffect(() => {
    const timer = setTimeout(onClose, 4000);
    return () => clearTimeout(timer);
  }, [toast.at, onClose]);
  const look = LOOK[toast.kind];
  return (
    <div
      role={look.role}
      className={`fixed top-4 right-4 z-70 flex animate-fade-in items-center gap-2 rounded-lg border px-4 py-3 text-sm text-white ${look.box}`}
    >
      <Icon name={look.icon} className={look.tint} />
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

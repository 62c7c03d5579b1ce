// A dimmed layer over the whole window holding one dialog: Escape and a press beside the dialog
// close it, Tab stays inside it, and focus goes back where it was when it closes.
import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react';

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

type ModalLayerProps = {
  label: string;
  onDismiss: () => void;
  /** False for forms that a stray press beside them must not close; Escape still does. */
  dismissOnBackdrop?: boolean;
  /** Classes of the dim layer (opacity transitions) and of the dialog box. */
  layerClassName?: string;
  dialogClassName: string;
  children: ReactNode;
};

export function ModalLayer({
  label,
  onDismiss,
  dismissOnBackdrop = true,
  layerClassName = '',
  dialogClassName,
  children,
}: ModalLayerProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const dismiss = useRef(onDismiss);
  useEffect(() => {
    dismiss.current = onDismiss;
  });

  // In the commit that draws or removes the dialog: a passive effect would give focus back only a
  // moment after the dialog is gone, leaving it on the page's body meanwhile.
  useLayoutEffect(() => {
    const before = document.activeElement as HTMLElement | null;
    const box = dialog.current;
    // A field marked autofocus takes focus itself; otherwise the dialog does, so Tab starts inside.
    if (box && !box.contains(document.activeElement)) box.focus();
    return () => before?.focus?.();
  }, []);

  function onKeyDown(event: React.KeyboardEvent) {
    if (event.key === 'Escape') {
      event.stopPropagation();
      dismiss.current();
      return;
    }
    if (event.key !== 'Tab' || !dialog.current) return;
    const items = [...dialog.current.querySelectorAll<HTMLElement>(FOCUSABLE)];
    if (items.length === 0) return event.preventDefault();
    const first = items[0];
    const last = items[items.length - 1];
    const active = document.activeElement;
    if (event.shiftKey && (active === first || active === dialog.current)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && active === last) {
      event.preventDefault();
      first.focus();
    }
  }

  return (
    <div
      className={`fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4 ${layerClassName}`}
      onMouseDown={(event) => dismissOnBackdrop && event.target === event.currentTarget && onDismiss()}
      onKeyDown={onKeyDown}
    >
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        className={`outline-none ${dialogClassName}`}
      >
        {children}
      </div>
    </div>
  );
}

// The toast after a delete: says what went to the trash and offers to bring it back. It stays while
// the pointer is over it or focus is inside it, and a restore that fails says why.
import { useCallback, useEffect, useRef, useState } from 'react';
import { trashService } from '../core/trash';
import { Icon } from './Icon';
import { Layer } from './Layer';
import { TRASH_KIND_LOOK } from './trashKindLook';
import { useUndoOffer, withdrawAllUndo, withdrawUndo, type UndoOffer } from './undoOffer';
import { usePausableTimeout } from './usePausableTimeout';

type Phase = { step: 'offered' } | { step: 'restoring' } | { step: 'restored' } | { step: 'failed'; reason: string };

/** How long each phase stays unattended; a restore under way stays until it is answered. */
export const SHOWN_MS: Record<Phase['step'], number> = {
  offered: 6000,
  restoring: Infinity,
  restored: 3000,
  failed: 8000,
};

export function UndoToast() {
  const offer = useUndoOffer();
  // The toast lives as long as the signed-in frame: an offer must not outlast a sign-out into the
  // next account's session.
  useEffect(() => withdrawAllUndo, []);
  if (!offer) return null;
  return (
    <Layer>
      <UndoToastBox key={offer.serial} offer={offer} />
    </Layer>
  );
}

function UndoToastBox({ offer }: { offer: UndoOffer }) {
  const [phase, setPhase] = useState<Phase>({ step: 'offered' });
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const close = useCallback(() => withdrawUndo(offer), [offer]);
  const waiting = phase.step === 'restoring';
  usePausableTimeout(phase.step, SHOWN_MS[phase.step], hovered || focused || waiting, close);

  // The Undo button goes once pressed, and a removed element sends no blur: focus is read again.
  useEffect(() => {
    setFocused(box.current?.contains(document.activeElement) ?? false);
  }, [phase.step]);

  async function undo() {
    if (phase.step !== 'offered') return;
    setPhase({ step: 'restoring' });
    try {
      await trashService.restore(offer.kind, offer.id);
      setPhase({ step: 'restored' });
    } catch (error) {
      console.error('Failed to restore from the trash:', error);
      setPhase({ step: 'failed', reason: error instanceof Error ? error.message : String(error) });
    }
  }

  const { word, icon } = TRASH_KIND_LOOK[offer.kind];
  const failed = phase.step === 'failed';
  let said = `${word} moved to trash`;
  if (phase.step === 'restored') said = `${word} restored`;
  if (failed) said = `Could not restore the ${word.toLowerCase()}: ${phase.reason}`;

  return (
    <div
      ref={box}
      role={failed ? 'alert' : 'status'}
      aria-label={said}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocus={() => setFocused(true)}
      onBlur={(event) => setFocused(event.currentTarget.contains(event.relatedTarget as Node | null))}
      className={`fixed inset-x-4 bottom-24 z-70 mx-auto flex w-fit max-w-[min(28rem,calc(100vw-2rem))] animate-fade-in items-center gap-3 rounded-lg border bg-card-bg py-3 pr-3 pl-4 text-sm text-white shadow-2xl shadow-black/60 md:bottom-6 ${
        failed ? 'border-red-500/30' : 'border-white/10'
      }`}
    >
      <Icon
        name={failed ? 'error' : phase.step === 'restored' ? 'check_circle' : icon}
        className={failed ? 'text-red-400' : phase.step === 'restored' ? 'text-green-400' : 'text-primary'}
      />
      <span className="flex min-w-0 flex-col">
        <span className={failed ? 'text-red-300' : ''}>{said}</span>
        {offer.title && <span className="truncate text-xs text-white/50">{offer.title}</span>}
      </span>
      {(phase.step === 'offered' || waiting) && (
        <button
          type="button"
          disabled={waiting}
          onClick={() => void undo()}
          className="ml-2 shrink-0 rounded-md px-2 py-1 font-bold text-primary transition hover:bg-primary/10 hover:text-light-gold disabled:cursor-wait disabled:opacity-60"
        >
          {waiting ? 'Restoring…' : 'Undo'}
        </button>
      )}
      <button
        type="button"
        aria-label="Dismiss"
        onClick={close}
        className="shrink-0 rounded-md p-1 text-white/50 transition hover:bg-white/5 hover:text-white"
      >
        <Icon name="close" size={18} />
      </button>
    </div>
  );
}

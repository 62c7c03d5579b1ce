// The "New Collection" dialog: a name and the two buttons; the backdrop closes it and keeps the name.
import { Layer } from '../../ui/Layer';
import { goldGradientButton, outlineButton } from '../../ui/buttonStyles';

type Props = {
  name: string;
  setName: (name: string) => void;
  onCancel: () => void;
  onClose: () => void;
  onCreate: () => void;
};

export function NewCollectionDialog({ name, setName, onCancel, onClose, onCreate }: Props) {
  return (
    <Layer>
      <div
        className="fixed inset-0 z-60 flex items-center justify-center bg-black/60 p-4"
        onClick={(event) => {
          if (event.target === event.currentTarget) onClose();
        }}
      >
        <div
          role="dialog"
          aria-modal="true"
          aria-labelledby="new-collection-heading"
          className="w-full max-w-md animate-fade-in-scale rounded-2xl border border-white/10 bg-card-bg p-6"
        >
          <h2 id="new-collection-heading" className="mb-4 font-serif text-xl text-white">
            New Collection
          </h2>
          <input
            autoFocus
            aria-label="Collection name"
            value={name}
            placeholder="Collection name..."
            onChange={(e) => setName(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') onCreate();
            }}
            className="mb-4 w-full rounded-lg border border-white/10 bg-white/5 px-4 py-2 text-white outline-none focus:border-primary"
          />
          <div className="flex gap-3">
            <button type="button" className={`flex-1 py-2 ${outlineButton}`} onClick={onCancel}>
              Cancel
            </button>
            <button type="button" className={`flex-1 py-2 font-bold ${goldGradientButton}`} onClick={onCreate}>
              Create
            </button>
          </div>
        </div>
      </div>
    </Layer>
  );
}

// The head of a dashboard section: its serif heading (which names the section) and one link-like button.
type Props = {
  id: string;
  title: string;
  size: 'text-xl' | 'text-2xl';
  action: string;
  actionLook: string;
  onAction: () => void;
};

export function SectionHeader({ id, title, size, action, actionLook, onAction }: Props) {
  return (
    <div className="mb-6 flex items-center justify-between gap-4">
      <h2 id={id} className={`font-serif text-white ${size}`}>
        {title}
      </h2>
      <button type="button" onClick={onAction} className={`transition ${actionLook}`}>
        {action}
      </button>
    </div>
  );
}

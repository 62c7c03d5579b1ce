// Boots the client into the shell's root element.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '../shell/styles.css';

function App() {
  return <div className="p-8 font-serif text-primary">Wexly</div>;
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

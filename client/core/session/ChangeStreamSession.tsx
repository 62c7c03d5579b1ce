// Keeps the session's change stream open exactly while someone is signed in: started after
// sign-in, ended at sign-out, and started afresh when the token changes.
import { useEffect } from 'react';
import { publishChange } from '../changes/changeHub';
import { startChangeStream } from '../changes/changeStream';
import { useAuth } from './AuthProvider';

export function ChangeStreamSession() {
  const { isAuthenticated, token } = useAuth();
  useEffect(() => (isAuthenticated && token ? startChangeStream(publishChange) : undefined), [isAuthenticated, token]);
  return null;
}
